#include "EdCurveExchange.h"

#include "EdArchive.h"
#include "EdCheckedSave.h"
#include "EdCurveCsv.h"
#include "EdCurveFiles.h"
#include "EdTouchCurveData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kMaxNameLength = 40;

[[noreturn]] void Fail(const QString& path, const QString& reason)
{
    throw CEdFileException(QStringLiteral("%1: %2")
                               .arg(QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName(), reason)
                               .toStdString());
}

std::span<const std::uint8_t> Bytes(const QByteArray& bytes)
{
    return std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

void Save(const QString& path, const QByteArray& bytes)
{
    const QString error = EdSaveFileChecked(path, bytes);
    if (!error.isEmpty())
        Fail(path, error);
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
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("tcv") && suffix != QLatin1String("csv"))
        Fail(path, QStringLiteral("not a touch curve file (.tcv or .csv)"));
    // Opening a FIFO or a device would wait for a writer that never comes.
    if (!info.isFile())
        Fail(path, QStringLiteral("not a regular file"));
    if (info.size() > kEdMaxCurveImportBytes)
        Fail(path, QStringLiteral("too large for a touch curve (%1 bytes)").arg(info.size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(path, QStringLiteral("cannot be opened: %1").arg(file.errorString()));
    // A file that grew since it was measured is still read only to the limit.
    const QByteArray bytes = file.read(kEdMaxCurveImportBytes + 1);
    if (bytes.size() > kEdMaxCurveImportBytes)
        Fail(path, QStringLiteral("too large for a touch curve"));

    auto curve = std::make_unique<CEdTouchCurveData>();
    try {
        if (suffix == QLatin1String("csv")) {
            EdReadCurveCsv(Bytes(bytes), *curve);
        } else {
            EdReadCurve(Bytes(bytes), *curve);
            if (curve->GetName().size() > kMaxNameLength)
                Fail(path, QStringLiteral("the name is %1 characters long; at most %2 fit")
                               .arg(curve->GetName().size())
                               .arg(kMaxNameLength));
        }
    } catch (const CEdFileException& error) {
        const QString reason = QString::fromStdString(error.what());
        // A reason that names the file already came from above.
        if (reason.startsWith(info.fileName() + QLatin1Char(':')))
            throw;
        Fail(path, reason);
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
        EdReadCurveCsv(Bytes(bytes), back);
    } catch (const CEdFileException& error) {
        Fail(path, QStringLiteral("the curve cannot be written as text: %1").arg(QString::fromStdString(error.what())));
    }
    if (!back.IsEqual(&curve))
        Fail(path, QStringLiteral("the curve cannot be written as text"));
    Save(path, bytes);
}

void EdExportCurvesToFolder(const QString& folder,
                            const std::vector<std::pair<QString, const CEdTouchCurveData*>>& curves)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        Fail(folder, QStringLiteral("the folder does not exist"));
    QStringList clashes;
    for (const auto& [name, curve] : curves) {
        if (QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink())
            clashes.append(name);
    }
    if (!clashes.isEmpty())
        Fail(folder, QStringLiteral("it holds these files already, nothing was written: %1")
                         .arg(clashes.join(QStringLiteral(", "))));
    QStringList written;
    for (const auto& [name, curve] : curves) {
        if (!curve)
            continue;
        const QString path = dir.filePath(name);
        const QString error = EdSaveFileChecked(path, TcvBytes(*curve));
        if (!error.isEmpty()) {
            for (const QString& done : written)
                QFile::remove(done);
            Fail(path, error);
        }
        written.append(path);
    }
}
