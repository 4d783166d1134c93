#pragma once

#include "Qjx1Messages.h"
#include "Qjx1State.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One message of a firmware stream and when it arrived, in microseconds of the instrument's
// clock.
struct Qjx1FirmwareMessage
{
    std::int64_t arrivalUs = 0;
    Qjx1Bytes bytes;
};

// How the instrument takes a firmware update (the 70 messages of Qjx1Protocol.h). It keeps every
// message of the stream and checks that the image comes whole, in order, and no faster than it
// can write it away: after a message of n bytes it needs n milliseconds before the next one, less
// the transport's period (a transport that hands messages over on period boundaries, as JACK
// does, can bring one a period early after one that waited a period). The first fault refuses
// the image with 23/7D; the rest of the stream is still kept. A whole image is installed: the
// state takes its version and the image's check sum (the 16-bit sum of its data bytes), and the
// instrument reports both with 10/35 and 10/36, as it does after a restart.
class Qjx1FirmwareReceiver
{
public:
    enum class Status { Idle, Receiving, Installed, Refused };

    // Slack of the pacing check for the clock readings on both sides of the wire.
    static constexpr std::int64_t kPaceToleranceUs = 250;

    // refuseAfter: refuse once the stream has brought this many messages (a firmware that gives
    // up part way). transportPeriodUs: the period on which messages are handed over, 0 for a
    // transport that hands each over as it comes. Returns what the instrument sends back.
    std::vector<Qjx1Bytes> Receive(const Qjx1Bytes& message, std::int64_t arrivalUs, std::optional<int> refuseAfter,
                                   std::int64_t transportPeriodUs, Qjx1State& state);

    Status GetStatus() const { return m_status; }
    // The messages of the latest stream, as they arrived.
    const std::vector<Qjx1FirmwareMessage>& Messages() const { return m_messages; }
    // What was wrong with the latest stream, in words; empty for a good one.
    const std::vector<std::string>& Faults() const { return m_faults; }

private:
    void Fault(std::string text, std::vector<Qjx1Bytes>& answer);
    void Refuse(std::vector<Qjx1Bytes>& answer);

    Status m_status = Status::Idle;
    std::vector<Qjx1FirmwareMessage> m_messages;
    std::vector<std::string> m_faults;
    int m_major = 0;
    int m_minor = 0;
    int m_blockCount = 0;
    int m_nextBlock = 0;
    std::uint16_t m_imageSum = 0;
};
