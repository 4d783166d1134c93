/*
 * Moves curves between the player's files and CEdTouchCurveData. Import first checks the
 * extension, the file type and the size, then hands the bytes to EdReadCurveCsv or EdReadCurve.
 * Any reader error is rethrown as a CEdCurveFileError that names the file. Exports write through
 * EdSaveFileChecked. A CSV export first reads its own text back and compares it with the curve. A
 * folder export checks every name for a clash before writing, and removes its own files if a later
 * write fails.
 */
#include "EdCurveExchange.h"
#include "EdFileKind.h"

#include "EdArchive.h"
#include "EdCheckedSave.h"
#include "EdCurveCsv.h"
#include "EdCurveExchangeText.h"
#include "EdCurveFiles.h"
#include "EdTouchCurveData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kMaxNameLength = 40;

using namespace EdCurveExchangeText;

// Messages name the file by its last component; a path without one, such as one ending in a
// separator, is shown whole.
QString Shown(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

[[noreturn]] void Fail(Position message, const QString& path, const QStringList& arguments = {})
{
    throw CEdCurveFileError(message, Shown(path), arguments);
}

std::span<const std::uint8_t> Bytes(const QByteArray& bytes)
{
    return std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

void Save(const QString& path, const QByteArray& bytes)
{
    const QString error = EdSaveFileChecked(path, bytes);
    if (!error.isEmpty())
        Fail(kNotWritten, path, {error});
}

QByteArray TcvBytes(const CEdTouchCurveData& curve)
{
    const auto stored = curve.Store();
    return QByteArray(reinterpret_cast<const char*>(stored.data()), static_cast<qsizetype>(stored.size()));
}
} // namespace

std::unique_ptr<CEdTouchCurveData> EdImportCurveFile(const QString& path)
{
    const QFileInfo info(path);
    // Compared in lower case, so Soft.CSV is read as CSV.
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("tcv") && suffix != QLatin1String("csv"))
        Fail(kNotACurveFile, path);
    // Opening a FIFO or a device would wait for a writer that never comes.
    if (!EdIsRegularFile(path))
        Fail(kNotRegularFile, path);
    const QStringList limit{QString::number(kEdMaxCurveImportBytes)};
    if (info.size() > kEdMaxCurveImportBytes)
        Fail(kTooLarge, path, limit);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(kUnreadable, path, {file.errorString()});
    // A file that grew since it was measured is still read only to the limit.
    const QByteArray bytes = file.read(kEdMaxCurveImportBytes + 1);
    if (bytes.size() > kEdMaxCurveImportBytes)
        Fail(kTooLarge, path, limit);

    auto curve = std::make_unique<CEdTouchCurveData>();
    try {
        if (suffix == QLatin1String("csv")) {
            EdReadCurveCsv(Bytes(bytes), *curve);
        } else {
            EdReadCurve(Bytes(bytes), *curve);
            // The CSV reader checks the name length itself; for .tcv it is checked here.
            if (curve->GetName().size() > kMaxNameLength)
                Fail(kNameTooLong, path, {QString::number(curve->GetName().size()), QString::number(kMaxNameLength)});
        }
    } catch (const CEdCurveFileError& error) {
        // The readers throw without a file, and ForFile adds the shown name. This catch must come
        // before the CEdFileException one, since CEdCurveFileError derives from it and would
        // otherwise become kUnreadable.
        if (error.File().isEmpty())
            throw error.ForFile(Shown(path));
        throw;
    } catch (const CEdFileException& error) {
        // Any other reader failure becomes kUnreadable, with the reader's text as %2.
        Fail(kUnreadable, path, {QString::fromStdString(error.what())});
    }
    return curve;
}

void EdExportCurveTcv(const QString& path, const CEdTouchCurveData& curve)
{
    Save(path, TcvBytes(curve));
}

void EdExportCurveCsv(const QString& path, const CEdTouchCurveData& curve)
{
    const QByteArray bytes = EdWriteCurveCsv(curve);
    CEdTouchCurveData back;
    try {
        // A round trip: the text must read back without error and match the curve, so that no file
        // is written which import would refuse or change.
        EdReadCurveCsv(Bytes(bytes), back);
    } catch (const CEdFileException& error) {
        Fail(kNotWritten, path, {QString::fromStdString(error.what())});
    }
    if (!back.IsEqual(&curve))
        Fail(kNotWritten, path, {QStringLiteral("the curve does not read back the same as text")});
    Save(path, bytes);
}

void EdExportCurvesToFolder(const QString& folder,
                            const std::vector<std::pair<QString, const CEdTouchCurveData*>>& curves)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        Fail(kNotWritten, folder, {QStringLiteral("the folder does not exist")});
    QStringList clashes;
    for (const auto& [name, curve] : curves) {
        // QFileInfo::exists follows links and reports false for a dangling link, so isSymLink
        // catches that case as a clash too.
        if (QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink())
            clashes.append(name);
    }
    if (!clashes.isEmpty())
        Fail(kFilesExist, folder, {clashes.join(QStringLiteral(", "))});
    QStringList written;
    for (const auto& [name, curve] : curves) {
        // A null curve writes nothing, though its name still took part in the clash check.
        if (!curve)
            continue;
        const QString path = dir.filePath(name);
        const QString error = EdSaveFileChecked(path, TcvBytes(*curve));
        if (!error.isEmpty()) {
            // Only files this call wrote are removed; the clash check above ensured none of them
            // existed before.
            for (const QString& done : written)
                QFile::remove(done);
            Fail(kNotWritten, path, {error});
        }
        written.append(path);
    }
}
