/*
 * Test double for IEdProtocolEvents. The two query methods answer from ready and requested, and
 * lines keeps the reports in call order. When the instrument starts a dump, its line is recorded
 * first, then whenInstrumentStartsDump runs if set, and only then is follow returned.
 */
#pragma once

#include "EdProtocolEvents.h"

#include <functional>
#include <string>
#include <vector>

// Records every report as a short line; the unknown-command box is left to the default.
struct RecordingEvents : IEdProtocolEvents
{
    bool ready = false;
    // Starts true, so a dump counts as requested unless a test clears it.
    bool requested = true;
    // Whether the owner follows a dump the instrument starts of its own accord.
    bool follow = false;
    std::vector<std::string> lines;
    // Lets a test act at the moment an instrument-started dump is reported, for instance by
    // changing follow before its value is returned.
    std::function<void()> whenInstrumentStartsDump;

    bool IsDeviceReady() const override { return ready; }
    bool IsDumpRequested() const override { return requested; }
    void OnUserMemorySelected(int memory) override { Add("memory " + std::to_string(memory)); }
    void OnFirmwareVersion(const QString& version) override { Add("version " + version.toStdString()); }
    void OnCheckSum(const QString& checkSum) override { Add("check sum " + checkSum.toStdString()); }
    void OnAutoPowerOff(int index) override { Add("power off " + std::to_string(index)); }
    void OnDumpStart() override { Add("dump start"); }
    bool OnDumpStartedByInstrument() override
    {
        Add("instrument dump");
        if (whenInstrumentStartsDump)
            whenInstrumentStartsDump();
        return follow;
    }
    void OnDumpCurveStored(int memory) override { Add("curve " + std::to_string(memory)); }
    void OnDumpMemoryStored(int memory) override { Add("stored " + std::to_string(memory)); }
    void OnDumpEnd() override { Add("dump end"); }
    void OnFirmwareUpdateNotified() override { Add("firmware updated"); }

    void Add(std::string line) { lines.push_back(std::move(line)); }
};
