/*
 * Maps an update kind to the name of its information file, reads the single version that such a
 * file names, builds that version's download URL and takes a plain file name back out of a URL.
 * EdParseUpdateInfo's result feeds EdUpdateFileUrl, and both check it with EdIsSafeVersion, so
 * only digit-and-dot versions reach a URL. EdUrlFileName then limits the last path component to a
 * short set of characters.
 */
#include "EdUpdateInfo.h"

#include "EdVersion.h"

#include <QStringList>
#include <QUrl>

// Any kind other than the three gives an empty name; newOS matters only for the driver kind.
QString EdUpdateInfoFileName(int kind, bool newOS)
{
    switch (kind) {
    case kEdFirmwareUpdate:
        return QStringLiteral("Qjx12015.txt");
    case kEdSoftwareUpdate:
        return QStringLiteral("QjxEditor.txt");
    case kEdDriverUpdate:
        return newOS ? QStringLiteral("um_newos.txt") : QStringLiteral("um_oldos.txt");
    default:
        return {};
    }
}

QString EdParseUpdateInfo(const QByteArray& bytes)
{
    // Without the FF FE byte-order mark the bytes are not read as UTF-16LE, and nothing is
    // returned.
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xFE)
        return {};
    QString line;
    // Reads only the first line, up to the first line feed; an odd trailing byte is dropped.
    // Example: FF FE 31 00 2E 00 30 00 35 00 0D 00 0A 00 gives "1.05\r", then "1.05" once the
    // carriage return is chopped.
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
        // Little-endian: the low byte comes first.
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (unit == u'\n')
            break;
        line.append(QChar(unit));
    }
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // Empty fields are skipped, so "1.05," still gives one field, while "1.05,1.06" or an empty
    // line is refused.
    const QStringList fields = line.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (fields.size() != 1)
        return {};
    // The version goes into a URL and a file name: anything but digits and dots is refused.
    const QString version = fields.front().trimmed();
    return EdIsSafeVersion(version) ? version : QString();
}

QString EdUpdateFileUrl(int kind, const QString& version, const QString& downloadServer, const QString& driverServer,
                        bool is64BitSystem)
{
    if (!EdIsSafeVersion(version))
        return {};
    // Example: "1.05" gives "105".
    const QString digits = EdVersionDigits(version);
    const QString downloads = downloadServer + QLatin1String(kEdDownloadsPath);
    switch (kind) {
    case kEdFirmwareUpdate:
        return downloadServer.isEmpty() ? QString()
                                        : downloads + QStringLiteral("Qjx1Upd") + digits + QStringLiteral(".mid");
    case kEdSoftwareUpdate:
        return downloadServer.isEmpty()
                   ? QString()
                   : downloads + QStringLiteral("QjxEditorUpd") + digits + QStringLiteral("_DE.exe");
    case kEdDriverUpdate:
        // Driver files come from the driver server; "1.10" on a 64-bit system gives
        // ".../data/driver/um_x64_110.zip".
        return driverServer.isEmpty() ? QString()
                                      : driverServer + QLatin1String(kEdDriverPath) + QStringLiteral("um") +
                                            (is64BitSystem ? QStringLiteral("_x64_") : QStringLiteral("_x86_")) +
                                            digits + QStringLiteral(".zip");
    default:
        return {};
    }
}

QString EdUrlFileName(const QString& url)
{
    // FullyEncoded keeps percent-escapes as '%', which the character check below refuses; the
    // query and fragment are not part of the path.
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    // With no slash, lastIndexOf gives -1 and the whole path is taken.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // A leading dot is refused, so "." and ".." never come through.
    if (name.isEmpty() || name.size() > 128 || name.startsWith(QLatin1Char('.')))
        return {};
    for (const QChar c : name) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                           c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!plain)
            return {};
    }
    return name;
}
