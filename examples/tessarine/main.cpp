// A program of its own on the installed Tessarine: lists the MIDI ports, sends one SysEx
// message and plays a Standard MIDI File through the sequencer.
//
//   tessarine-example [--virtual] [FILE.mid]
//
// With --virtual it plugs in a peer of its own on the library's in-process ports and counts what
// arrives there, so it runs anywhere; otherwise it uses the first output and input of the
// system. Without FILE it plays a small file of its own.
#include <CTessarineEventManager.h>
#include <Tessarine.h>
#include <TessarineVirtualPorts.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Format 0, 480 ticks per quarter: a SysEx message, then middle C for one beat.
const std::vector<std::uint8_t> kSmallFile = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    0,    0,
                                              1,    0x01, 0xE0, 'M',  'T',  'r',  'k',  0,    0,    0,    20,
                                              0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0x90, 0x3C,
                                              0x64, 0x83, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};

std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    bool useVirtual = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--virtual") == 0)
            useVirtual = true;
        else
            path = argv[i];
    }

    std::atomic<int> sysExReceived{0};
    std::atomic<int> shortReceived{0};
    std::unique_ptr<CTessarineVirtualOutPort> peerIn;
    std::unique_ptr<CTessarineVirtualInPort> peerOut;
    if (useVirtual) {
        tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL);
        peerIn = std::make_unique<CTessarineVirtualOutPort>("Example Peer");
        peerIn->SetReceiver(
            [&](std::span<const std::uint8_t> message) { (message.size() > 3 ? sysExReceived : shortReceived)++; });
        peerOut = std::make_unique<CTessarineVirtualInPort>("Example Peer");
    }

    tsrCreate();
    tsrPreInitialize();
    std::printf("ports (%s): %u out, %u in\n", tsrGetPortLayerName(), tsrMidiOutGetNumDevs(), tsrMidiInGetNumDevs());
    for (std::uint32_t i = 0; i < tsrMidiOutGetNumDevs(); ++i)
        std::printf("  out %u: %s\n", i, Narrow(tsrMidiOutGetDevName(i)).c_str());
    for (std::uint32_t i = 0; i < tsrMidiInGetNumDevs(); ++i)
        std::printf("  in  %u: %s\n", i, Narrow(tsrMidiInGetDevName(i)).c_str());
    if (tsrMidiOutGetNumDevs() == 0 || tsrMidiInGetNumDevs() == 0) {
        std::printf("no port to play to\n");
        tsrDestroy();
        return 0;
    }

    const std::int32_t opened = tsrInitializeTarget(nullptr, 0, 0);
    if (opened != TESSARINEERR_NO_ERROR) {
        std::printf("cannot open the ports: %s\n", Narrow(tsrGetErrorName(opened)).c_str());
        tsrDestroy();
        return 1;
    }
    const std::uint8_t identityRequest[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    std::printf("sysex: %s\n", tsrMidiOutLongMsg(identityRequest, sizeof identityRequest) == 0 ? "sent" : "failed");

    CTessarineEventManager song;
    const std::int32_t loaded = path ? tsrSmfLoaderOpen(std::wstring(path, path + std::strlen(path)).c_str())
                                     : tsrSmfLoaderOpenWithMem(kSmallFile.data(), kSmallFile.size());
    if (loaded == 0) {
        std::printf("not a Standard MIDI File\n");
    } else {
        tsrSmfLoaderLoad(&song);
        tsrSmfLoaderClose();
        tsrSeqSetEventManager(&song);
        tsrSeqPlay();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (tsrSeqIsRunning() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        tsrSeqStop();
        tsrSeqSetEventManager(nullptr);
        std::printf("played: %s\n", tsrSeqGetPlayError() == 0 ? "to the end" : "with an output error");
    }
    tsrFinalize();
    tsrDestroy();
    if (useVirtual)
        std::printf("peer received: %d sysex, %d short\n", sysExReceived.load(), shortReceived.load());
    return 0;
}
