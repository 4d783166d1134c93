/*
 * Reads and writes the editor's settings under the 1.0/Tovin group through the profile store: the
 * main window placement as text and the update-check flag as a number. The placement is written as
 * eleven comma-separated integers in parentheses, and ParsePlacement recovers only the four edges
 * after checking every field.
 */
#include "EdProfile.h"
#include "EdProfileStore.h"

#include <QStringList>

namespace {
const QString kGroup = QStringLiteral("1.0/Tovin");
constexpr int kPlacementLength = 44; // the size of the placement record the text has always carried
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
// Far beyond any desktop, yet small enough that sizes and edges computed from a placement
// cannot overflow.
constexpr int kCoordinateLimit = 1 << 24;

QVariant ReadValue(const QString& key)
{
    return EdReadProfileValue(kGroup + QLatin1Char('/') + key);
}

QString WriteValue(const QString& key, const QVariant& value)
{
    return EdWriteProfileValue(kGroup + QLatin1Char('/') + key, value);
}

} // namespace

QString CEdProfile::FilePath()
{
    return EdProfileLocation();
}

QString CEdProfile::FormatPlacement(const QRect& r, bool minimized)
{
    // The fields are the record length, a zero, the show state, four -1 values, and then the left,
    // top, right and bottom edges, with right and bottom exclusive. A 100 by 50 rect at (10, 20)
    // that is not minimised gives (44,0,1,-1,-1,-1,-1,10,20,110,70,).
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
    // Every field, the last included, is followed by a comma, so the text ends in ",)".
    return text + QLatin1Char(')');
}

std::optional<QRect> CEdProfile::ParsePlacement(const QString& text)
{
    if (text.size() < 2 || !text.startsWith(QLatin1Char('(')))
        return std::nullopt;
    const QStringList parts = text.mid(1).split(QLatin1Char(','));
    // The comma after the last field leaves a twelfth part, ")" in formatted text, so fewer than
    // twelve parts means a field is missing.
    if (parts.size() < 12)
        return std::nullopt;
    int fields[11];
    for (int i = 0; i < 11; ++i) {
        bool ok = false;
        fields[i] = parts[i].trimmed().toInt(&ok); // a number beyond int is not ok
        if (!ok)
            return std::nullopt;
    }
    // Only the edges are used; the other seven fields must parse as integers but are otherwise
    // ignored.
    const int left = fields[7], top = fields[8], right = fields[9], bottom = fields[10];
    // Keeping every edge within 2^24 lets right - 1, bottom - 1 and the rect's size stay inside
    // int.
    for (int coordinate : {left, top, right, bottom}) {
        if (coordinate < -kCoordinateLimit || coordinate > kCoordinateLimit)
            return std::nullopt;
    }
    // Right and bottom are exclusive in the text, so 1 is taken off for QRect's inclusive corners:
    // (10, 20, 110, 70) gives a 100 by 50 rect.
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
    // Returns -1 when the key is absent or not a number, and otherwise the stored value, which
    // WriteCheckUpdate writes as 0 or 1.
    const int number = value.isValid() ? value.toInt(&ok) : -1;
    return ok ? number : -1;
}

QString CEdProfile::WriteCheckUpdate(bool check)
{
    return WriteValue(QStringLiteral("Setting/CheckUpdate"), check ? 1 : 0);
}
