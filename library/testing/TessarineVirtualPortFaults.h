#pragma once

// Fault knobs of the in-process ports, for tests; not installed with the library. Each makes the
// next `times` attempts of its kind fail (kAlways: every one until cleared; 0 clears).

#include "TessarineVirtualPorts.h"

class TESSARINE_API CTessarineVirtualPortFaults
{
public:
    static constexpr int kAlways = -1;

    static void RefuseOpen(CTessarineVirtualPort& port, int times = kAlways);
    static void FailClose(CTessarineVirtualPort& port, int times = kAlways);
    static void FailSends(CTessarineVirtualOutPort& port, int times = kAlways);
    static void FailStart(CTessarineVirtualInPort& port, int times = kAlways);
    static void FailStop(CTessarineVirtualInPort& port, int times = kAlways);
};
