// qjx1-sim: the simulated instrument as its own program, on real MIDI ports of the system (the
// ALSA sequencer, or JACK), so an editor in another process finds it as it finds the hardware.
//
//   qjx1-sim [--api alsa|jack] [--name NAME] [--pace MS] [--silent] [--stop-at M.B]
//            [--drop M.B] [--drop-once M.B] [--late-power-off MS] [--block5-first]
//            [--refuse-firmware-after N] [--key-bias NOTE:DELTA,...] [--quiet] [--help]
//
// Commands on standard input, one per line: select N, change, firmware, play NOTE VELOCITY,
// state, memory, quit. Every message received is printed.

#include "Qjx1Device.h"
#include "Qjx1JackPeriod.h"

#include <rtmidi/RtMidi.h>

#include <array>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>

namespace {

// Set by the signal handlers and by the quit command. The main loop polls it every 50 ms, and the
// command thread checks it before reading each line.
std::atomic<bool> g_quit{false};

// Only sets the flag; the shutdown itself happens in main once its loop sees it.
void OnSignal(int)
{
    g_quit = true;
}

// Command-line settings. The knobs reach the device in one SetKnobs call; the other fields choose
// the MIDI system, the port names and whether received messages are printed.
struct Options
{
    // UNSPECIFIED lasts only until the arguments are parsed, when DefaultApi picks ALSA or JACK.
    RtMidi::Api api = RtMidi::UNSPECIFIED;
    std::string name = "ZELVO USB MIDI";
    Qjx1Knobs knobs;
    bool quiet = false;
};

// "M.B": memory 0-4, block 0-6.
bool ParseBlock(const char* text, int& id)
{
    // The text must be exactly three characters, so "2.3" passes while "2.30" and "12.3" fail.
    if (std::strlen(text) != 3 || text[0] < '0' || text[0] > '4' || text[1] != '.' || text[2] < '0' || text[2] > '6')
        return false;
    // Blocks are numbered across memories, seven per memory: "2.3" gives 7 * 2 + 3 = 17, and ids
    // run from 0 ("0.0") to 34 ("4.6").
    id = 7 * (text[0] - '0') + (text[2] - '0');
    return true;
}

constexpr const char* kUsage =
    "usage: qjx1-sim [--api alsa|jack] [--name NAME] [--pace MS] [--silent] [--stop-at M.B]\n"
    "                [--drop M.B] [--drop-once M.B] [--late-power-off MS] [--block5-first]\n"
    "                [--refuse-firmware-after N] [--key-bias NOTE:DELTA,...] [--quiet] [--help]\n"
    "\n"
    "  --api alsa|jack       MIDI system for the ports (default: ALSA when present, else JACK)\n"
    "  --name NAME           port name stem (default \"ZELVO USB MIDI\")\n"
    "  --pace MS             wait before every message of an answer\n"
    "  --silent              answer nothing\n"
    "  --stop-at M.B         the full answer ends before block B of memory M\n"
    "  --drop M.B            the full answer leaves out block B of memory M\n"
    "  --drop-once M.B       only the first full answer leaves it out\n"
    "  --late-power-off MS   extra wait before the auto power-off report\n"
    "  --block5-first        send blocks 5 and 4 of each memory in that order\n"
    "  --refuse-firmware-after N\n"
    "                        answer 23/7D once a firmware stream brought N messages\n"
    "  --key-bias NOTE:DELTA,...\n"
    "                        the key of NOTE (0-127) answers DELTA (-127...127) louder than it\n"
    "                        is struck, before the offsets and the curve apply\n"
    "  --quiet               do not print the messages received\n"
    "  --help                show this text\n"
    "\n"
    "Commands on standard input, one per line: select N, change, firmware, play NOTE VELOCITY,\n"
    "state, memory (the current memory's curve points and offsets), quit.\n";

// Any bad command line exits with status 2, after the problem and the full usage text go to
// standard error.
int UsageError(const std::string& problem)
{
    std::cerr << "qjx1-sim: " << problem << "\n" << kUsage;
    return 2;
}

// A wait in milliseconds: digits only, at most a minute.
bool ParseMilliseconds(const char* text, int& ms)
{
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, ms);
    // from_chars must use every character, so trailing text fails. "-5" parses but fails the range
    // check, and "+5" fails because from_chars takes no '+'.
    return error == std::errc() && last == end && ms >= 0 && ms <= 60000;
}

// An integer in [low, high], with an optional sign and nothing else.
bool ParseInt(std::string_view text, int low, int high, int& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not accept a leading '+', so it is skipped here: "+12" gives 12.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [last, error] = std::from_chars(begin, end, value);
    // Testing begin != end rejects both an empty text and a lone "+".
    return begin != end && error == std::errc() && last == end && value >= low && value <= high;
}

// "NOTE:DELTA,NOTE:DELTA,...": every pair valid, or nothing is taken.
bool ParseKeyBias(std::string_view text, std::array<int, 128>& bias)
{
    // The pairs are parsed into a copy, so a bad pair anywhere leaves the caller's table
    // untouched: "60:5,61:x" changes nothing.
    std::array<int, 128> parsed = bias;
    while (true) {
        // With no comma left, substr(0, npos) takes the rest of the text, so the last pair is
        // parsed like the others.
        const std::size_t comma = text.find(',');
        const std::string_view pair = text.substr(0, comma);
        const std::size_t colon = pair.find(':');
        int note = 0, delta = 0;
        if (colon == std::string_view::npos || !ParseInt(pair.substr(0, colon), 0, 127, note) ||
            !ParseInt(pair.substr(colon + 1), -127, 127, delta))
            return false;
        // A note named twice keeps the last delta given for it.
        parsed[static_cast<std::size_t>(note)] = delta;
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    bias = parsed;
    return true;
}

// A message count: digits only, at least 1.
bool ParseCount(const char* text, int& count)
{
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, count);
    // from_chars accepts a minus sign, so the count >= 1 test is what turns away zero and negative
    // counts.
    return error == std::errc() && last == end && count >= 1;
}

// Names used by the state command; "?" is reached only for a value outside the four listed.
const char* FirmwareStatusName(Qjx1FirmwareReceiver::Status status)
{
    switch (status) {
    case Qjx1FirmwareReceiver::Status::Idle:
        return "none";
    case Qjx1FirmwareReceiver::Status::Receiving:
        return "receiving";
    case Qjx1FirmwareReceiver::Status::Installed:
        return "installed";
    case Qjx1FirmwareReceiver::Status::Refused:
        return "refused";
    }
    return "?";
}

std::string Hex(const std::vector<unsigned char>& bytes)
{
    std::string text;
    char buffer[4];
    for (unsigned char b : bytes) {
        // The four-byte buffer holds two hex digits, a space and the terminator.
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        text += buffer;
    }
    // Drops the trailing space; an empty message gives an empty string.
    if (!text.empty())
        text.pop_back();
    return text;
}

RtMidi::Api DefaultApi()
{
    struct stat info
    {};
    // Without the ALSA sequencer device, JACK is the only MIDI system RtMidi can use here.
    return stat("/dev/snd/seq", &info) == 0 ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // Flags are handled first. Any other option must take the next argument as its value, and the
    // loop index then moves past that value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--silent") {
            options.knobs.silent = true;
            continue;
        }
        if (arg == "--block5-first") {
            options.knobs.block5Before4 = true;
            continue;
        }
        if (arg == "--quiet") {
            options.quiet = true;
            continue;
        }
        const bool takesValue = arg == "--api" || arg == "--name" || arg == "--pace" || arg == "--late-power-off" ||
                                arg == "--stop-at" || arg == "--drop" || arg == "--drop-once" ||
                                arg == "--refuse-firmware-after" || arg == "--key-bias";
        if (!takesValue)
            return UsageError("unknown option '" + arg + "'");
        if (i + 1 >= argc)
            return UsageError("option " + arg + " needs a value");
        const char* value = argv[++i];
        // Built once here, so every option that takes a value reports a bad one the same way.
        const std::string badValue = "bad value '" + std::string(value) + "' for " + arg;
        if (arg == "--api") {
            if (std::strcmp(value, "alsa") == 0)
                options.api = RtMidi::LINUX_ALSA;
            else if (std::strcmp(value, "jack") == 0)
                options.api = RtMidi::UNIX_JACK;
            else
                return UsageError(badValue);
        } else if (arg == "--name") {
            options.name = value;
        } else if (arg == "--pace" || arg == "--late-power-off") {
            // Both options use the millisecond parser; ms refers to whichever knob the option
            // sets.
            int& ms = arg == "--pace" ? options.knobs.paceMs : options.knobs.autoPowerOffDelayMs;
            if (!ParseMilliseconds(value, ms))
                return UsageError(badValue);
        } else if (arg == "--key-bias") {
            if (!ParseKeyBias(value, options.knobs.keyBias))
                return UsageError(badValue);
        } else if (arg == "--refuse-firmware-after") {
            int count = 0;
            if (!ParseCount(value, count))
                return UsageError(badValue);
            options.knobs.refuseFirmwareAfter = count;
        } else {
            // Only --stop-at, --drop and --drop-once reach this branch, and all of them name a
            // block as M.B.
            int id = 0;
            if (!ParseBlock(value, id))
                return UsageError(badValue);
            (arg == "--stop-at" ? options.knobs.stopAtBlock : options.knobs.dropBlock) = id;
            // --drop and --drop-once both write dropBlock. The once flag follows the last of the
            // three block options given, so a later --stop-at or --drop clears it.
            options.knobs.dropOnce = arg == "--drop-once";
        }
    }
    if (options.api == RtMidi::UNSPECIFIED)
        options.api = DefaultApi();

    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;
    std::mutex outMutex;
    // The device answers through this callback. The mutex makes a send wait while the output port
    // is being created, and nothing is sent while out is still null.
    Qjx1Device device([&](const Qjx1Bytes& bytes) {
        std::lock_guard lock(outMutex);
        if (!out)
            return;
        try {
            out->sendMessage(&bytes);
        } catch (const RtMidiError& e) {
            std::cerr << "qjx1-sim: send failed: " << e.getMessage() << "\n";
        }
    });
    // JACK hands MIDI over once per period: a firmware stream sent at its pace can arrive a
    // period closer together.
    if (options.api == RtMidi::UNIX_JACK)
        options.knobs.transportPeriodUs = Qjx1JackPeriodUs();
    // Set after the JACK period is known, because transportPeriodUs is one of the knobs.
    device.SetKnobs(options.knobs);

    // RtMidi receives this as a raw pointer, so it must stay on main's stack until main returns.
    struct CallbackData
    {
        Qjx1Device* device;
        bool quiet;
    } callbackData{&device, options.quiet};
    // The lambda captures nothing, so it converts to RtMidi's plain callback type; the device and
    // the quiet flag come in through the user pointer. It runs on RtMidi's input thread.
    const auto onMessage = [](double, std::vector<unsigned char>* message, void* user) {
        auto* data = static_cast<CallbackData*>(user);
        // Empty or missing messages never reach the device.
        if (!message || message->empty())
            return;
        data->device->OnReceived(*message);
        if (!data->quiet)
            std::cout << "<- " << Hex(*message) << std::endl;
    };
    try {
        in = std::make_unique<RtMidiIn>(options.api, options.name, 1024);
        // Keeps SysEx, which the protocol runs on, and ignores MIDI timing and active sensing
        // messages.
        in->ignoreTypes(false, true, true);
        // Everything the callback reads exists before the port (and its thread) does.
        in->setCallback(onMessage, &callbackData);
        std::lock_guard lock(outMutex);
        out = std::make_unique<RtMidiOut>(options.api, options.name);
        // The editor writes to the " In" port and reads from the " Out" port.
        in->openVirtualPort(options.name + " In");
        out->openVirtualPort(options.name + " Out");
    } catch (const RtMidiError& e) {
        std::cerr << "qjx1-sim: cannot open MIDI ports: " << e.getMessage() << "\n";
        // Failing to open the ports exits with status 1, apart from the status 2 for usage errors.
        return 1;
    }

    // The handlers are installed only once the ports are open; before that, a signal ends the
    // process in the default way.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "qjx1-sim: ports \"" << options.name << " In\" and \"" << options.name << " Out\" on "
              << RtMidi::getApiName(options.api);
    // The period is printed only when one was found for JACK.
    if (options.knobs.transportPeriodUs > 0)
        std::cout << ", period " << options.knobs.transportPeriodUs << " us";
    std::cout << std::endl;

    // Commands come from standard input; without one (a pipe closed, a service) it just runs.
    std::thread commands([&] {
        std::string line;
        while (!g_quit && std::getline(std::cin, line)) {
            std::istringstream words(line);
            std::string command;
            words >> command;
            // The first word of each line picks the command. Numbers that are missing keep their
            // defaults: "play" alone plays note 60 at 100, and "play 64" plays note 64 at 100.
            if (command == "select") {
                int memory = 0;
                // With no number after it, "select" selects memory 0.
                words >> memory;
                device.SelectMemoryOnPanel(memory);
            } else if (command == "change") {
                device.AnnounceDataChange();
            } else if (command == "firmware") {
                device.AnnounceFirmwareUpdate();
            } else if (command == "play") {
                int note = 60, strike = 100;
                words >> note >> strike;
                device.PlayNote(note, strike);
            } else if (command == "state") {
                const auto state = device.GetState();
                const auto firmware = device.Firmware();
                // The minor number is padded to two digits, so version 1 with minor 5 prints as
                // 1.05.
                std::cout << "memory " << state.currentMemory << ", auto power-off " << state.autoPowerOff
                          << ", exit received " << device.ExitReceived() << ", firmware " << state.firmwareMajor << "."
                          << (state.firmwareMinor < 10 ? "0" : "") << state.firmwareMinor << " ("
                          << FirmwareStatusName(firmware.GetStatus()) << ", " << firmware.Messages().size()
                          << " messages";
                for (const auto& fault : firmware.Faults())
                    std::cout << "; " << fault;
                std::cout << ")" << std::endl;
            } else if (command == "memory") {
                // One line: the curve's control points and the keys whose offset is not 0.
                const auto state = device.GetState();
                // The current memory is chosen by the index the device reports in its state.
                const auto& memory = state.memories[static_cast<std::size_t>(state.currentMemory)];
                std::cout << "memory " << state.currentMemory << " curve";
                for (int velocity = 0; velocity < 128; ++velocity) {
                    // A negative curve entry means no control point at that velocity, so only the
                    // points are printed, as velocity:value.
                    if (memory.curve[static_cast<std::size_t>(velocity)] >= 0)
                        std::cout << " " << velocity << ":" << memory.curve[static_cast<std::size_t>(velocity)];
                }
                std::cout << " offsets";
                for (int note = 0; note < 128; ++note) {
                    // Only keys with a non-zero offset are listed.
                    if (memory.offsets[static_cast<std::size_t>(note)] != 0)
                        std::cout << " " << note << ":" << memory.offsets[static_cast<std::size_t>(note)];
                }
                std::cout << std::endl;
            } else if (command == "quit") {
                g_quit = true;
            } else if (!command.empty()) {
                std::cout << "commands: select N, change, firmware, play NOTE VELOCITY, state, memory, quit"
                          << std::endl;
            }
        }
    });
    // The thread is detached because getline can block on standard input with no end. Main never
    // waits for it, and the thread ends when the process exits.
    commands.detach();

    while (!g_quit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The input closes first: once its client is gone no MIDI thread can call into the device,
    // which is destroyed next.
    in.reset();
    // Runs while the device still exists and after the input is closed, so no received message can
    // reach the device during the call.
    device.DropPending();
    return 0;
}
