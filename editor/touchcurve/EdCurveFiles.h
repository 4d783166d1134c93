#pragma once

#include "EdAppFolders.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

class CEdTouchCurveData;

// Where touch curve files live, how they are named and numbered, and how a curve is read from
// and written to one. Failures throw CEdFileException (EdArchive.h) with a text for the user.

inline constexpr const char* kEdFactoryNormalFile = "01_Zelvo_normal.tcv";

// The "*.tcv" files of a folder, by name.
QStringList EdListCurveFiles(const QString& folder);

// "User_%03d.tcv".
QString EdUserFileName(int number);
// The number after the one a library entry's file name carries: User_004.tcv -> 5,
// 07_Soft.tcv -> 8, a name without a number -> 1.
int EdNextFileNumber(const QString& lastFileName);

// Renames the folder's curve files to User_000.tcv, User_001.tcv, ... in listing order, and
// returns the names in that order. Contents and order are kept whatever names were there.
QStringList EdRenumberUserFolder(const QString& folder);

// Makes the file for a new library entry in `folder`, numbered after `lastFileName`, as a copy
// of the factory normal curve (or, when that is missing, a default curve). Never overwrites an
// existing file. Returns the new file name.
QString EdCreateCurveFile(const QString& folder, const QString& lastFileName);
// The same with the number given: makes User_<number>.tcv.
QString EdCreateCurveFileNumbered(const QString& folder, int number);

// A curve record as read from a file: besides a short or unreadable record, one whose points are
// not each -1 or 0-127, or whose end points are missing, is refused. `curve` is unchanged then.
void EdReadCurve(std::span<const std::uint8_t> bytes, CEdTouchCurveData& curve);
// Only a regular file is read (a FIFO or device is refused, never waited on).
void EdLoadCurve(const QString& path, CEdTouchCurveData& curve);
// Replaces the record of an existing file atomically: a crash or a full disk leaves the old
// record or the new one, never a mix. The file is not created when missing.
void EdSaveCurve(const QString& path, const CEdTouchCurveData& curve);
