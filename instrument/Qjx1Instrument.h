#pragma once

#include "Qjx1FirmwareReceiver.h"
#include "Qjx1Messages.h"
#include "Qjx1State.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One message the instrument sends, and how long it waits before sending it.
struct Qjx1Outgoing
{
    Qjx1Bytes bytes; // a SysEx message, or a 2-3 byte short message
    int delayMs = 0;
};

// Knobs that make the instrument misbehave the ways real cables and firmware do.
struct Qjx1Knobs
{
    int paceMs = 0;                         // wait before every message of an answer
    bool silent = false;                    // answer nothing at all
    std::optional<int> stopAtBlock;         // 7 * memory + block: the answer to 00/00 ends there
    std::optional<int> dropBlock;           // 7 * memory + block: that one block is left out
    bool dropOnce = false;                  // ... of the first full answer only
    int autoPowerOffDelayMs = 0;            // extra wait before the 10/37 report
    bool block5Before4 = false;             // send blocks 5 and 4 of each memory in that order
    bool reportsFirst = false;              // the parameter reports, 10/37 too, right after 23/01
    std::optional<int> refuseFirmwareAfter; // 23/7D once a firmware stream brought this many messages
    std::int64_t transportPeriodUs = 0;     // the ports hand messages over on this period (JACK)
    std::array<int, 128> keyBias{};         // per note: added to a strike (Qjx1KeyResponse.h)
};

// The instrument's protocol engine, without ports or threads: it takes one received message
// and answers with what the instrument would send. Everything it receives is applied to its
// state as the real instrument applies it.
class Qjx1Instrument
{
public:
    explicit Qjx1Instrument(Qjx1State state = Qjx1State::Believable());

    // arrivalUs: when the message came, on the instrument's clock (a firmware stream is paced).
    std::vector<Qjx1Outgoing> Receive(const Qjx1Bytes& message, std::int64_t arrivalUs = 0);

    // What the player or the firmware does on its own.
    std::vector<Qjx1Outgoing> SelectMemoryOnPanel(int memory);
    std::vector<Qjx1Outgoing> AnnounceDataChange();
    std::vector<Qjx1Outgoing> AnnounceFirmwareUpdate();
    // A key struck at `strike`: note-on with the velocity the key sends (its bias, the current
    // memory's offset and curve, Qjx1KeyResponse.h), then note-off, on the memory's channel.
    std::vector<Qjx1Outgoing> PlayNote(int note, int strike, int holdMs = 50);

    const Qjx1State& State() const { return m_state; }
    Qjx1State& MutableState() { return m_state; }
    Qjx1Knobs& Knobs() { return m_knobs; }
    const Qjx1Knobs& Knobs() const { return m_knobs; }
    bool ExitReceived() const { return m_exitReceived; }
    const Qjx1FirmwareReceiver& Firmware() const { return m_firmware; }
    // SysEx that is not a protocol message (a firmware update stream, for example), in order.
    const std::vector<Qjx1Bytes>& OtherSysEx() const { return m_otherSysEx; }

private:
    std::vector<Qjx1Outgoing> FullAnswer();
    std::vector<Qjx1Outgoing> Paced(std::vector<Qjx1Bytes> messages) const;
    void ApplyParameter(std::uint8_t command, const Qjx1Bytes& m);
    void ApplyBulk(std::uint8_t command, const Qjx1Bytes& m);
    Qjx1Memory& Current() { return m_state.memories[static_cast<std::size_t>(m_state.currentMemory)]; }

    Qjx1State m_state;
    Qjx1Knobs m_knobs;
    bool m_exitReceived = false;
    std::optional<std::array<int, 128>> m_bulkCurve; // set between a bulk start and its end
    std::vector<Qjx1Bytes> m_otherSysEx;
    Qjx1FirmwareReceiver m_firmware;
};
