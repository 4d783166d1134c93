/*
 * Turns a strike into a velocity. Velocity clamps to 1-127. IsPoint tells a control point from an
 * empty slot. Qjx1KeyVelocity chains the bias, the offset and the curve, with a clamp after each
 * step.
 */
#include "Qjx1KeyResponse.h"

#include <algorithm>

namespace {
int Velocity(int value)
{
    return std::clamp(value, 1, 127);
}

bool IsPoint(int out)
{
    return out >= 0 && out <= 127;
}

// a / b rounded down, b > 0.
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

int Qjx1CurveOut(const std::array<int, 128>& curve, int in)
{
    in = std::clamp(in, 0, 127);
    int below = in;
    // The search walks outward from IN to the nearest control point on each side. When IN itself
    // is a point, both searches stop on it.
    while (below >= 0 && !IsPoint(curve[static_cast<std::size_t>(below)]))
        --below;
    int above = in;
    while (above <= 127 && !IsPoint(curve[static_cast<std::size_t>(above)]))
        ++above;
    // With no point at all, the curve passes IN through unchanged.
    if (below < 0 && above > 127)
        return in;
    if (below < 0)
        return curve[static_cast<std::size_t>(above)];
    if (above > 127 || above == below)
        return curve[static_cast<std::size_t>(below)];
    const int low = curve[static_cast<std::size_t>(below)];
    const int high = curve[static_cast<std::size_t>(above)];
    const int span = above - below;
    // low + (high - low) * (in - below) / span, rounded to the nearest with halves up.
    return low + FloorDiv(2 * (high - low) * (in - below) + span, 2 * span);
}

int Qjx1KeyVelocity(const Qjx1Memory& memory, int note, int strike, int bias)
{
    const int struck = Velocity(Velocity(strike) + bias);
    const int offset = note >= 0 && note <= 127 ? memory.offsets[static_cast<std::size_t>(note)] : 0;
    return Velocity(Qjx1CurveOut(memory.curve, Velocity(struck + offset)));
}
