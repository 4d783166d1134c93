#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class CEdTouchCurveData;

// Curves to and from files anywhere the player chooses: the library's own .tcv record, or the
// CSV text of EdCurveCsv.h. Failures throw CEdFileException with a text for the player that
// names the file.

// The largest file taken for import; a curve is a few hundred bytes either way.
inline constexpr qint64 kEdMaxCurveImportBytes = 64 * 1024;

// A curve from a .tcv or .csv file (by its extension), checked as the library checks its own
// files: points 0-127, both end points, a name of at most 40 characters. Only a regular file
// is read (a FIFO or device is refused unopened), and none larger than the limit above.
std::unique_ptr<CEdTouchCurveData> EdImportCurveFile(const QString& path);

// Writes the curve as a .tcv record or as CSV, replacing `path` whole or not at all. A CSV that
// would not read back as the same curve (a name with a control character) is refused.
void EdExportCurveTcv(const QString& path, const CEdTouchCurveData& curve);
void EdExportCurveCsv(const QString& path, const CEdTouchCurveData& curve);

// Writes each (file name, curve) as .tcv into `folder`. A name the folder holds already stops
// the whole export before anything is written; a write that fails removes what this call wrote.
void EdExportCurvesToFolder(const QString& folder,
                            const std::vector<std::pair<QString, const CEdTouchCurveData*>>& curves);
