#pragma once

#include <memory>

// The simulated instrument on the MIDI library's in-process ports, for `Tovin --simulate`.
// Compiled into the program only when it is built with TOVIN_SIMULATOR; the editor itself knows
// nothing of it. The result keeps the instrument plugged in until it is released.
std::shared_ptr<void> TovinStartSimulatedInstrument();
