#pragma once

#include <cstdint>

// The running JACK server's period (buffer size over sample rate) in microseconds, rounded up:
// JACK hands MIDI over once per period, so two messages may arrive up to one period closer
// together than they were sent. 0 when no server answers or JACK is not built in.
std::int64_t Qjx1JackPeriodUs();
