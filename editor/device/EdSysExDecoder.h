#pragma once

#include "EdDumpBlockDecoder.h"
#include "EdProtocolEvents.h"

#include <cstdint>
#include <span>

class CEdDocument;

// Decodes every SysEx buffer received from the instrument: parameter reports, the dump with
// its sync state, the firmware-update notification and General MIDI System On. It stores dump
// data into the document's user memories and reports the rest to its owner. No window and no
// port: the owner gives the input buffer back to the port after Receive returns.
class CEdSysExDecoder
{
public:
    static constexpr int kSyncIdle = 0;
    // 7m + b + 1: block b of the m-th memory of the dump is expected.
    static constexpr int kSyncEndExpected = 36;
    static constexpr int kSyncComplete = 37;

    explicit CEdSysExDecoder(IEdProtocolEvents& events, CEdDocument* document = nullptr);

    // Without a document dump blocks and General MIDI System On are ignored.
    void SetDocument(CEdDocument* document) { m_document = document; }

    // One received message. Reads nothing outside the span; a message too short for the
    // positions it needs, or with a non-7-bit byte among them, is ignored. Not re-entrant: a
    // message fed from inside a report handler is refused and counted.
    void Receive(std::span<const std::uint8_t> buffer);

    int GetSyncState() const { return m_syncState; }
    // Back to idle; the result of the last dump is kept.
    void ResetSyncState();
    // Back to idle and no dump result, before a new synchronisation.
    void ForgetDump();
    // Every block of all five memories arrived, each for the memory it was expected from, and
    // the end came; stays true until the next dump starts or ForgetDump.
    bool IsDumpComplete() const { return m_dumpComplete; }
    // A block for another memory than the expected one came: nothing more is taken until the
    // next dump starts.
    bool IsDumpStopped() const { return m_dumpStopped; }
    int GetRefusedNestedMessages() const { return m_refusedNestedMessages; }

private:
    void ReceiveMessage(std::span<const std::uint8_t> buffer);
    void ReceiveParameter(std::span<const std::uint8_t> message);
    void ReceiveDump(std::span<const std::uint8_t> message);
    void ReceiveDumpBlock(std::span<const std::uint8_t> message);
    void ReceiveGeneralMidiOn();
    // 23/01 taken: block 0 of the first memory is expected next.
    void TakeDump();
    bool AcceptsBlock(int block) const;

    IEdProtocolEvents& m_events;
    CEdDocument* m_document;
    int m_syncState = kSyncIdle;
    // Which of blocks 4 and 5 came first in the current memory, so the other is the one taken next.
    int m_firstOfPair = -1;
    bool m_dumpStopped = false;
    bool m_dumpComplete = false;
    bool m_receiving = false;
    int m_refusedNestedMessages = 0;
    CEdDumpBlockDecoder m_blockDecoder;
};
