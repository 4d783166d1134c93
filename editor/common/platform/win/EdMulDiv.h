#pragma once

// Windows' own MulDiv (kernel32): a * b / c with a 64-bit intermediate, rounded to the nearest
// integer with halves away from zero; -1 when c is 0 or the result does not fit in an int.
// Declared as the system's headers declare it, without bringing in all of <windows.h>.
extern "C" __declspec(dllimport) int __stdcall MulDiv(int nNumber, int nNumerator, int nDenominator);
