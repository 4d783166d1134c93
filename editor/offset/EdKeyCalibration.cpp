/*
 * Measures how strongly each key reads when struck and proposes a velocity offset per key to even
 * the keys out. Begin stores the current offsets and clears the samples, and AddSample then
 * collects velocities per key. Result derives each key's median after dropping far-off samples and
 * judges whether the key can be trusted. Target is the value keys are moved toward, and
 * AppliedOffsets merges the proposals into the stored offsets. StartMessages produces messages
 * that zero the stored offsets for measuring, and RestoreMessages produces messages that put them
 * back.
 */
#include "EdKeyCalibration.h"

#include "EdKeyOffset.h"
#include "EdOffsetData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::size_t Index(int key)
{
    // Callers check IsKey first; the cast assumes a valid key.
    return static_cast<std::size_t>(key);
}

// Of a sorted, non-empty list: the middle one, or halfway between the middle two.
double SortedMedian(const std::vector<int>& sorted)
{
    const std::size_t n = sorted.size();
    if (n % 2 == 1)
        return sorted[n / 2];
    return (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

double Median(std::vector<double> values)
{
    // The vector is taken by value so sorting leaves the caller's list alone. It must not be
    // empty.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

int Proposal(double target, double median)
{
    // Rounds to the nearest integer, halves away from zero, then clamps to the offset range.
    // Example: target 64.4 and median 61.5 give lround(2.9) = 3.
    const long offset = std::lround(target - median);
    return static_cast<int>(std::clamp(offset, long{CEdOffsetData::kMinOffset}, long{CEdOffsetData::kMaxOffset}));
}

} // namespace

// Both classes index the same per-key arrays, so their key counts must agree.
static_assert(CEdKeyCalibration::kKeyCount == CEdOffsetData::kKeyCount);

void CEdKeyCalibration::Begin(const EdKeyValues& offsets)
{
    m_before = offsets;
    for (auto& samples : m_samples)
        samples.clear();
    // Inclusion choices and the reference key belong to one run and are reset with it.
    m_included.fill(0);
    m_reference = -1;
}

bool CEdKeyCalibration::AddSample(int key, int velocity)
{
    if (!IsKey(key) || velocity < 1 || velocity > 127)
        return false;
    auto& samples = m_samples[Index(key)];
    // At kMaxSamples the oldest sample is dropped, so the list always holds the latest strikes.
    if (static_cast<int>(samples.size()) == kMaxSamples)
        samples.erase(samples.begin());
    samples.push_back(velocity);
    return true;
}

int CEdKeyCalibration::GetSampleCount(int key) const
{
    return IsKey(key) ? static_cast<int>(m_samples[Index(key)].size()) : 0;
}

int CEdKeyCalibration::GetMeasuredKeyCount() const
{
    return static_cast<int>(
        std::count_if(m_samples.begin(), m_samples.end(), [](const auto& s) { return !s.empty(); }));
}

int CEdKeyCalibration::GetDroppedCount() const
{
    int dropped = 0;
    for (int key = 0; key < kKeyCount; ++key) {
        // Result is recomputed on every call, sorting each key's samples again.
        if (const auto result = Result(key))
            dropped += result->dropped;
    }
    return dropped;
}

int CEdKeyCalibration::GetUntrustedCount() const
{
    int untrusted = 0;
    for (int key = 0; key < kKeyCount; ++key) {
        if (const auto result = Result(key); result && !result->trusted)
            ++untrusted;
    }
    return untrusted;
}

std::optional<CEdKeyCalibration::KeyResult> CEdKeyCalibration::Result(int key) const
{
    if (!IsMeasured(key))
        return std::nullopt;
    std::vector<int> all = m_samples[Index(key)];
    std::sort(all.begin(), all.end());
    const double centre = SortedMedian(all);
    std::vector<int> kept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(kept),
                 [centre](int v) { return std::abs(v - centre) <= kOutlierDistance; });

    KeyResult result;
    result.kept = static_cast<int>(kept.size());
    result.dropped = static_cast<int>(all.size() - kept.size());
    // With every sample odd (two far apart) there is nothing to keep: the key is measured but
    // cannot be trusted.
    const std::vector<int>& basis = kept.empty() ? all : kept;
    result.median = SortedMedian(basis);
    result.spread = basis.back() - basis.front();
    // Most strikes must agree, and closely.
    result.trusted = 2 * result.kept > static_cast<int>(all.size()) && result.spread <= kSpreadLimit;
    return result;
}

bool CEdKeyCalibration::SetReferenceKey(int key)
{
    if (key != -1 && !IsMeasured(key))
        return false;
    m_reference = key;
    return true;
}

std::optional<double> CEdKeyCalibration::Target() const
{
    // A reference key with no samples falls through to the median of all measured keys, trusted or
    // not.
    if (m_reference != -1) {
        if (const auto result = Result(m_reference))
            return result->median;
    }
    std::vector<double> medians;
    for (int key = 0; key < kKeyCount; ++key) {
        if (const auto result = Result(key))
            medians.push_back(result->median);
    }
    if (medians.empty())
        return std::nullopt;
    return Median(std::move(medians));
}

std::optional<int> CEdKeyCalibration::ProposedOffset(int key) const
{
    const auto result = Result(key);
    const auto target = Target();
    if (!result || !target)
        return std::nullopt;
    return Proposal(*target, result->median);
}

void CEdKeyCalibration::SetIncluded(int key, bool included)
{
    if (IsKey(key))
        m_included[Index(key)] = included ? 1 : 0;
}

bool CEdKeyCalibration::IsIncluded(int key) const
{
    return IsKey(key) && m_included[Index(key)] != 0;
}

bool CEdKeyCalibration::IsApplied(int key) const
{
    const auto result = Result(key);
    return result && (result->trusted || IsIncluded(key));
}

EdKeyValues CEdKeyCalibration::AppliedOffsets() const
{
    EdKeyValues offsets = m_before;
    const auto target = Target();
    if (!target)
        return offsets;
    for (int key = 0; key < kKeyCount; ++key) {
        const auto result = Result(key);
        // Keys that are neither trusted nor chosen through SetIncluded keep their stored offset.
        if (!result || !(result->trusted || IsIncluded(key)))
            continue;
        const int proposal = Proposal(*target, result->median);
        // Within the player's own unevenness the key already is where it should be.
        if (std::abs(proposal - m_before[Index(key)]) > kKeepTolerance)
            offsets[Index(key)] = proposal;
    }
    return offsets;
}

std::vector<CEdSysExMessage> CEdKeyCalibration::StartMessages() const
{
    std::vector<CEdSysExMessage> messages;
    for (int key = 0; key < kKeyCount; ++key) {
        // Only non-zero offsets need a message to bring them to 0 for measuring.
        if (m_before[Index(key)] != 0)
            messages.push_back(EdMakeKeyOffsetMessage(key, 0));
    }
    return messages;
}

std::vector<CEdSysExMessage> CEdKeyCalibration::RestoreMessages() const
{
    return RestoreMessages(m_before);
}

std::vector<CEdSysExMessage> CEdKeyCalibration::RestoreMessages(const EdKeyValues& applied) const
{
    std::vector<CEdSysExMessage> messages;
    for (int key = 0; key < kKeyCount; ++key) {
        const int before = m_before[Index(key)];
        // Keys that StartMessages zeroed get their old value back unless a different offset was
        // applied. Keys already at 0 had no start message, so they need none here.
        if (before != 0 && applied[Index(key)] == before)
            messages.push_back(EdMakeKeyOffsetMessage(key, before));
    }
    return messages;
}
