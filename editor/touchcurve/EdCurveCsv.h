#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

class CEdTouchCurveData;

// A touch curve as a text file anyone can read and write: UTF-8, comma-separated, line ends LF
// (CRLF is read too). The first line names the curve, the second names the columns, then one
// line per control point in rising IN order:
//   name,"Soft"
//   in,out
//   0,0
//   ...
//   127,127
// A field may be quoted ("" stands for a quote inside); the name is always written quoted.

QByteArray EdWriteCurveCsv(const CEdTouchCurveData& curve);

// Reads such a file into `curve` (name and points; reserved is -1 as in a new curve). A file
// that is not exactly that layout, a point outside 0-127, an IN given twice or out of order, a
// missing end point, or a name longer than 40 characters is refused with
// CEdFileException, whose text says why; `curve` is unchanged then.
void EdReadCurveCsv(std::span<const std::uint8_t> bytes, CEdTouchCurveData& curve);
