#pragma once

#include "EdKeyValues.h"
#include "EdSysExMessage.h"

#include <optional>
#include <vector>

// Evening out the keyboard by playing. While the instrument plays raw (straight curve, offsets
// 0) the player strikes each key a few times at one strength; every note-on is a sample of its
// key. A key's median, with odd strikes left out, says how that key answers the same touch; the
// target is the median of all measured keys (or of one reference key), and the offset that
// brings a key there is the target less its median. No device here: the calibration mode sends
// what this class computes.
class CEdKeyCalibration
{
public:
    static constexpr int kKeyCount = 88;
    //! What the player is asked for per key.
    static constexpr int kSamplesAsked = 3;
    //! The most recent samples a key keeps; older ones make way.
    static constexpr int kMaxSamples = 16;
    //! A sample further than this from its key's median is an odd strike: dropped and counted.
    static constexpr int kOutlierDistance = 12;
    //! A key whose kept samples lie further apart than this is not trusted.
    static constexpr int kSpreadLimit = 10;
    //! A proposal this close to the key's current offset keeps the current offset.
    static constexpr int kKeepTolerance = 1;

    // One key's measurement.
    struct KeyResult
    {
        double median = 0; // of the kept samples (of all of them when none is kept)
        int kept = 0;      // samples within kOutlierDistance of the median of all
        int dropped = 0;   // odd strikes
        int spread = 0;    // highest less lowest kept sample
        bool trusted = false;
    };

    //! Starts afresh on a memory whose offsets are `offsets`: no samples, no reference, nobody
    //! included.
    void Begin(const EdKeyValues& offsets);
    const EdKeyValues& OffsetsBefore() const { return m_before; }

    //! A note-on of key 0-87 at velocity 1-127; anything else is no sample (false).
    bool AddSample(int key, int velocity);
    int GetSampleCount(int key) const;
    bool IsMeasured(int key) const { return GetSampleCount(key) > 0; }
    //! Keys with at least one sample.
    int GetMeasuredKeyCount() const;
    //! Odd strikes over all keys.
    int GetDroppedCount() const;
    //! Measured keys that are not trusted.
    int GetUntrustedCount() const;
    std::optional<KeyResult> Result(int key) const;

    //! The key the others are brought to, or -1 for the median of all measured keys. False (and
    //! nothing changed) for a key that has no sample.
    bool SetReferenceKey(int key);
    int GetReferenceKey() const { return m_reference; }
    //! The velocity every key is brought to; none before the first sample.
    std::optional<double> Target() const;

    //! Target less the key's median, rounded and within -127...127; none for a key not played.
    std::optional<int> ProposedOffset(int key) const;
    //! An untrusted key is applied only when the player includes it; trusted keys always are.
    void SetIncluded(int key, bool included);
    bool IsIncluded(int key) const;
    //! Measured and trusted, or included by the player.
    bool IsApplied(int key) const;
    //! The memory's offsets after Apply: the proposal for each applied key (the current offset
    //! where the proposal lies within kKeepTolerance of it), the offset before for every other.
    EdKeyValues AppliedOffsets() const;

    //! What the start sends: offset 0 for every key whose offset is not 0, in ascending order.
    std::vector<CEdSysExMessage> StartMessages() const;
    //! What brings the instrument back from the start's zeros to the offsets before, in
    //! ascending order.
    std::vector<CEdSysExMessage> RestoreMessages() const;
    //! The same for the keys Apply leaves as they were; the keys it changes go out with the
    //! edit itself.
    std::vector<CEdSysExMessage> RestoreMessages(const EdKeyValues& applied) const;

private:
    static bool IsKey(int key) { return key >= 0 && key < kKeyCount; }

    EdKeyValues m_before{};
    std::vector<std::vector<int>> m_samples = std::vector<std::vector<int>>(kKeyCount);
    EdKeyValues m_included{};
    int m_reference = -1;
};
