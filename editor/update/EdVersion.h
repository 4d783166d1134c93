#pragma once

#include <QString>

// Version texts such as "1.05": dot-separated decimal components.

//! How b compares with a: -1 when b is lower, 0 when equal, 1 when higher. Empty, leading,
//! trailing and doubled dots are ignored; a component counts by the digits it starts with.
int CompareVersion(const QString& a, const QString& b);
//! True when both have two components, the first ones are equal and latest's second is
//! current's second + 1 (1.6 -> 1.7, not 1.8 or 2.0).
bool IsNextMinorVersion(const QString& current, const QString& latest);
//! A version text that is safe to put into a URL and a file name: digits and single dots
//! only, starting and ending with a digit, at most kEdMaxVersionLength characters.
bool EdIsSafeVersion(const QString& version);
inline constexpr int kEdMaxVersionLength = 16;
//! The version with its dots removed: "1.05" -> "105".
QString EdVersionDigits(const QString& version);
