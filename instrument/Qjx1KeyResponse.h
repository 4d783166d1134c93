#pragma once

#include "Qjx1State.h"

#include <array>

// How the simulated instrument turns a strike into the velocity it sends. This is the
// simulator's model, made so the editor's calibration can be tried and tested; it claims nothing
// about the real instrument's electronics. In order, each step kept within 1-127 (velocity 0
// would be a note-off):
//   1. the key's bias (a key that answers softer or louder than its neighbours),
//   2. the memory's offset for that note,
//   3. the memory's touch curve: straight lines between its control points.
int Qjx1KeyVelocity(const Qjx1Memory& memory, int note, int strike, int bias);

// The curve's OUT at IN 0-127: a control point's own, else on the straight line between the
// nearest points on either side (rounded to the nearest, halves up); with a point on one side
// only, that point's OUT.
int Qjx1CurveOut(const std::array<int, 128>& curve, int in);
