#pragma once

// The multimedia API's input events (MIM_DATA, MIM_LONGDATA), from the system's own headers.
#include <windows.h>

#include <mmsystem.h>
