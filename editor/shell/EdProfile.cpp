#include "EdProfile.h"
#include "EdFileKind.h"

#include "EdCheckedSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace {
const QString kGroup = QStringLiteral("1.0/Tovin");
constexpr int kPlacementLength = 44; // the size of the placement record the text has always carried
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
// Far beyond any desktop, yet small enough that sizes and edges computed from a placement
// cannot overflow.
constexpr int kCoordinateLimit = 1 << 24;

// The value under the profile's group, or nothing when the profile cannot be read safely.
QVariant ReadValue(const QString& key)
{
    const QString path = CEdProfile::FilePath();
    if (!EdIsRegularFile(path))
        return {};
    QSettings profile(path, QSettings::IniFormat);
    return profile.value(kGroup + QLatin1Char('/') + key);
}

// The profile with one value changed: its text is made by QSettings in a scratch folder, read
// back to check that it holds every value, and only then put in place of the old one.
QString WriteValue(const QString& key, const QVariant& value)
{
    const QString path = CEdProfile::FilePath();
    const QFileInfo info(path);
    if (EdIsLink(path))
        return QStringLiteral("%1 is a symbolic link; the editor does not write through it").arg(path);
    if (EdGetFileKind(path) != EdFileKind::Missing && !EdIsRegularFile(path))
        return QStringLiteral("%1 is not a regular file").arg(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("cannot make the folder %1").arg(info.absolutePath());

    QSettings::SettingsMap values;
    if (info.exists()) {
        QSettings current(path, QSettings::IniFormat);
        for (const QString& k : current.allKeys())
            values.insert(k, current.value(k));
    }
    values.insert(kGroup + QLatin1Char('/') + key, value);

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return QStringLiteral("no scratch folder for the profile: %1").arg(scratch.errorString());
    const QString draft = scratch.filePath(QStringLiteral("profile.ini"));
    {
        QSettings out(draft, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
        if (out.status() != QSettings::NoError)
            return QStringLiteral("cannot write the profile");
    }
    {
        QSettings check(draft, QSettings::IniFormat);
        if (check.status() != QSettings::NoError || check.allKeys().size() != values.size())
            return QStringLiteral("cannot write the profile");
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // The text holds strings; an integer reads back as its digits.
            if (check.value(it.key()).toString() != it.value().toString())
                return QStringLiteral("cannot write the profile");
        }
    }
    QFile text(draft);
    if (!text.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot write the profile");
    const QString error = EdSaveFileChecked(path, text.readAll());
    return error.isEmpty() ? QString() : QStringLiteral("cannot write %1: %2").arg(path, error);
}
} // namespace

QString CEdProfile::FilePath()
{
    // Where QSettings keeps the INI profile of this organisation and program for the user.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ZELVO/QJX1 Editor.ini");
}

QString CEdProfile::FormatPlacement(const QRect& r, bool minimized)
{
    const int fields[11] = {kPlacementLength,
                            0,
                            minimized ? kShowMinimized : kShowNormal,
                            -1,
                            -1,
                            -1,
                            -1,
                            r.left(),
                            r.top(),
                            r.left() + r.width(),
                            r.top() + r.height()};
    QString text = QStringLiteral("(");
    for (int field : fields)
        text += QString::number(field) + QLatin1Char(',');
    return text + QLatin1Char(')');
}

std::optional<QRect> CEdProfile::ParsePlacement(const QString& text)
{
    if (text.size() < 2 || !text.startsWith(QLatin1Char('(')))
        return std::nullopt;
    const QStringList parts = text.mid(1).split(QLatin1Char(','));
    if (parts.size() < 12)
        return std::nullopt;
    int fields[11];
    for (int i = 0; i < 11; ++i) {
        bool ok = false;
        fields[i] = parts[i].trimmed().toInt(&ok); // a number beyond int is not ok
        if (!ok)
            return std::nullopt;
    }
    const int left = fields[7], top = fields[8], right = fields[9], bottom = fields[10];
    for (int coordinate : {left, top, right, bottom}) {
        if (coordinate < -kCoordinateLimit || coordinate > kCoordinateLimit)
            return std::nullopt;
    }
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

std::optional<QRect> CEdProfile::ReadPlacement()
{
    const QVariant value = ReadValue(QStringLiteral("Window/MainFrame"));
    if (!value.isValid())
        return std::nullopt;
    return ParsePlacement(value.toString());
}

QString CEdProfile::WritePlacement(const QRect& normalPosition, bool minimized)
{
    return WriteValue(QStringLiteral("Window/MainFrame"), FormatPlacement(normalPosition, minimized));
}

int CEdProfile::ReadCheckUpdate()
{
    const QVariant value = ReadValue(QStringLiteral("Setting/CheckUpdate"));
    bool ok = false;
    const int number = value.isValid() ? value.toInt(&ok) : -1;
    return ok ? number : -1;
}

QString CEdProfile::WriteCheckUpdate(bool check)
{
    return WriteValue(QStringLiteral("Setting/CheckUpdate"), check ? 1 : 0);
}
