/*
 * Fixture for the loader tests. SetUp routes the library's message boxes into m_messages, so each
 * test can compare them with the expected texts. Load runs open, load into m_manager and close in
 * one step. TrackOf reads a track of the manager back as time, packed message and SysEx bytes, for
 * comparison with expected lists.
 */
#pragma once

#include "CTessarineEventManager.h"
#include "CTessarineSysExEvent.h"
#include "Tessarine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The loader's tests: the message box records what the user would be told.
namespace {

using Bytes = std::vector<std::uint8_t>;

inline const std::wstring kNotSmf = L"このファイルはＳＭＦではありません";
inline const std::wstring kNoTrackData = L"トラックデータがありません";
inline const std::wstring kWrongTrackLength = L"実際のトラック長が違います";
inline const std::wstring kOpenFailed = L"ファイルオープンに失敗";

// What a track of the manager holds, in stored order: packed messages, with SysEx as its bytes.
struct Stored
{
    std::uint32_t time;
    std::uint32_t message;
    Bytes sysex;
    bool operator==(const Stored&) const = default;
};

// Reads from position 0 until GetNextEvent returns 0, then rewinds again so that a later read
// starts at the beginning.
inline std::vector<Stored> TrackOf(CTessarineEventManager& manager, std::int32_t track)
{
    std::vector<Stored> out;
    manager.SetPlayPosition(track, 0);
    CTessarineEvent* event = nullptr;
    while (manager.GetNextEvent(&event, track, 0xFFFFFFFF) != 0) {
        Stored s{event->GetTime(), event->GetMidiMsg(track), {}};
        if (const auto* sysex = dynamic_cast<const CTessarineSysExEvent*>(event))
            s.sysex.assign(sysex->GetData(), sysex->GetData() + sysex->GetLength());
        out.push_back(s);
    }
    manager.SetPlayPosition(track, 0);
    return out;
}

// Shifts the stored value above the low 16 bits: stored 0x12 gives 0x1251FF.
inline std::uint32_t TempoMessage(std::uint32_t stored)
{
    return stored << 16 | 0x51FF;
}

class TessarineSmfLoader : public ::testing::Test
{
protected:
    void SetUp() override { tsrSetMessageBoxFunction(&TessarineSmfLoader::Record, this); }
    void TearDown() override
    {
        tsrSmfLoaderClose();
        tsrSetMessageBoxFunction(nullptr, nullptr);
        tsrSetFileChooserFunction(nullptr, nullptr);
    }

    std::int32_t Open(const Bytes& file) { return tsrSmfLoaderOpenWithMem(file.data(), file.size()); }
    // Opens, loads into m_manager and closes; the result of opening.
    std::int32_t Load(const Bytes& file)
    {
        const std::int32_t opened = Open(file);
        tsrSmfLoaderLoad(&m_manager);
        tsrSmfLoaderClose();
        return opened;
    }

    // `self` is the fixture that SetUp passed along with this function.
    static void Record(const wchar_t* text, void* self)
    {
        static_cast<TessarineSmfLoader*>(self)->m_messages.emplace_back(text);
    }

    std::vector<std::wstring> m_messages;
    CTessarineEventManager m_manager;
};

} // namespace
