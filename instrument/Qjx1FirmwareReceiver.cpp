/*
 * Checks a firmware stream one message at a time against the messages kept so far. A begin resets
 * all per-stream state. Each later message is timed against the one before it and then checked by
 * its command, and a good end installs the image into the caller's state. Fault records a text and
 * goes through Refuse. Refuse sends the refusal notice only on the step into Status::Refused, so a
 * stream gets at most one notice. Answers collect in a vector that the instrument passes on.
 */
#include "Qjx1FirmwareReceiver.h"

#include "Qjx1Protocol.h"

#include <algorithm>
#include <numeric>

namespace {
using namespace qjx1;

constexpr std::size_t kBeginLength = 12;
// A block has 7 header bytes, a 2-byte index, the data, a check byte and the end byte.
constexpr std::size_t kFirmwareBlockLength = 7 + 2 + firmware::kBlockDataLength + 1 + 1;
constexpr std::size_t kEndLength = 8;

std::string Number(std::int64_t value)
{
    return std::to_string(value);
}
} // namespace

std::vector<Qjx1Bytes> Qjx1FirmwareReceiver::Receive(const Qjx1Bytes& m, std::int64_t arrivalUs,
                                                     std::optional<int> refuseAfter, std::int64_t transportPeriodUs,
                                                     Qjx1State& state)
{
    std::vector<Qjx1Bytes> answer;
    // A message too short to hold a command byte reads as command 0.
    const std::uint8_t command = m.size() > kCommandPosition ? m[kCommandPosition] : 0;
    if (command == firmware::kBegin) {
        // A begin resets the stream even after a refusal, so a new stream always starts over.
        m_messages.clear();
        m_faults.clear();
        m_status = Status::Receiving;
        m_nextBlock = 0;
        m_blockCount = 0;
        m_imageSum = 0;
    }
    // A begin has just cleared the list, so it is never timed. Only the messages after it are.
    const Qjx1FirmwareMessage* previous = m_messages.empty() ? nullptr : &m_messages.back();
    if (previous) {
        // After a 10-byte message the next one needs 10 × 1000 − 250 = 9750 µs. With a 2000 µs
        // transport period it needs 7750 µs.
        const auto neededUs = static_cast<std::int64_t>(previous->bytes.size()) * 1000 - kPaceToleranceUs -
                              std::max<std::int64_t>(transportPeriodUs, 0);
        if (arrivalUs - previous->arrivalUs < neededUs)
            Fault("message " + Number(static_cast<std::int64_t>(m_messages.size())) + " came " +
                      Number(arrivalUs - previous->arrivalUs) + " us after one of " +
                      Number(static_cast<std::int64_t>(previous->bytes.size())) + " bytes",
                  answer);
    }
    // The message is kept even when it faults.
    m_messages.push_back({arrivalUs, m});

    // A message before any begin, or after an installed image, is a fault. After that the status
    // is Refused, so later faults are recorded but send no further notice.
    if (m_status == Status::Idle || m_status == Status::Installed) {
        Fault("a firmware message outside a stream", answer);
    } else if (command == firmware::kBegin) {
        if (m.size() != kBeginLength)
            Fault("a begin of " + Number(static_cast<std::int64_t>(m.size())) + " bytes", answer);
        else {
            m_major = m[7];
            m_minor = m[8];
            // The count is 14 bits from two 7-bit bytes: 0x01, 0x05 gives 133.
            m_blockCount = m[9] << 7 | m[10];
        }
    } else if (command == firmware::kBlock) {
        const int index = m.size() > 8 ? (m[7] << 7 | m[8]) : -1;
        // The sum runs from the index through the check byte. A good block makes it a multiple of
        // 128. The min keeps the start inside a short message.
        const int sum = std::accumulate(m.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(m.size(), 7)),
                                        m.end() - 1, 0);
        if (m.size() != kFirmwareBlockLength)
            Fault("block " + Number(index) + " of " + Number(static_cast<std::int64_t>(m.size())) + " bytes", answer);
        else if (index != m_nextBlock)
            Fault("block " + Number(index) + " where " + Number(m_nextBlock) + " was due", answer);
        else if (sum % 128 != 0)
            Fault("block " + Number(index) + " fails its check", answer);
        else if (index >= m_blockCount)
            Fault("block " + Number(index) + " beyond the " + Number(m_blockCount) + " announced", answer);
        else {
            ++m_nextBlock;
            // The image's own bytes: after the index, before the block's check byte.
            m_imageSum = static_cast<std::uint16_t>(
                std::accumulate(m.begin() + 9, m.end() - 2, static_cast<unsigned>(m_imageSum)));
        }
    } else if (command == firmware::kEnd) {
        if (m.size() != kEndLength)
            Fault("an end of " + Number(static_cast<std::int64_t>(m.size())) + " bytes", answer);
        else if (m_nextBlock != m_blockCount)
            Fault("the end after " + Number(m_nextBlock) + " of " + Number(m_blockCount) + " blocks", answer);
    } else {
        Fault("unknown firmware command " + Number(command), answer);
    }

    // The begin counts too, so with refuseAfter 3 the third message of the stream is refused.
    if (refuseAfter && static_cast<int>(m_messages.size()) >= *refuseAfter)
        Refuse(answer);
    // Only a stream still Receiving installs, so a refused stream leaves the state's version and
    // check sum as they were.
    if (command == firmware::kEnd && m_status == Status::Receiving) {
        m_status = Status::Installed;
        state.firmwareMajor = m_major;
        state.firmwareMinor = m_minor;
        state.checkSum = m_imageSum;
        // As after a restart: the version, then the check sum that confirms it to the editor.
        answer.push_back(qjx1::FirmwareVersionReport(m_major, m_minor));
        answer.push_back(qjx1::CheckSumReport(m_imageSum));
    }
    return answer;
}

void Qjx1FirmwareReceiver::Fault(std::string text, std::vector<Qjx1Bytes>& answer)
{
    m_faults.push_back(std::move(text));
    Refuse(answer);
}

void Qjx1FirmwareReceiver::Refuse(std::vector<Qjx1Bytes>& answer)
{
    if (m_status == Status::Refused)
        return;
    m_status = Status::Refused;
    answer.push_back(qjx1::FirmwareUpdateNotice());
}
