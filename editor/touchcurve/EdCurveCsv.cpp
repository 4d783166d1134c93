/*
 * Reads and writes the CSV form of a curve. EdWriteCurveCsv emits the name row, the header row and
 * one row for each point within 0-127. EdReadCurveCsv strips a UTF-8 byte order mark and refuses
 * NUL bytes and invalid UTF-8. It then splits the text into records with SplitRecords, checks both
 * header rows, and reads each IN,OUT row through Velocity. The caller's curve is written only
 * after every check has passed. Errors are thrown through Refuse as CEdFileException, or as
 * CEdCurveFileError for a long name or missing end points.
 */
#include "EdCurveCsv.h"

#include "EdArchive.h"
#include "EdCurveExchangeText.h"
#include "EdTouchCurveData.h"

#include <QStringList>
#include <QStringView>

#include <string>
#include <vector>

namespace {
constexpr int kMaxNameLength = 40;

[[noreturn]] void Refuse(const QString& reason)
{
    throw CEdFileException(reason.toStdString());
}

// Doubles each quote and wraps the whole field in quotes, so a"b becomes "a""b".
QString Quoted(const QString& field)
{
    QString text = field;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The records of the text, each a list of fields (RFC 4180, with LF or CRLF line ends). Lines
// are numbered from 1 for the messages.
struct Record
{
    QStringList fields;
    int line = 0;
};

// `quoted` is true between an opening and a closing quote. `wasQuoted` marks the current field as
// quoted, so text or a second quote after the closing one is refused. `line` also counts LF
// characters inside quoted fields, so each record carries the line it starts on.
std::vector<Record> SplitRecords(const QString& text)
{
    std::vector<Record> records;
    Record record{{}, 1};
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    int line = 1;
    const qsizetype size = text.size();
    auto endRecord = [&] {
        record.fields.append(field);
        records.push_back(record);
        // Called after ++line, so the next record is numbered with the line that follows the
        // newline.
        record = Record{{}, line};
        field.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, "" adds one quote and skips the second; a lone quote closes the
                // field.
                if (i + 1 < size && text[i + 1] == QLatin1Char('"')) {
                    field.append(c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // A quote may only open a field as its first character. After a quoted field has
            // closed, another quote is refused as well.
            if (!field.isEmpty() || wasQuoted)
                Refuse(QStringLiteral("line %1: a quote inside an unquoted field").arg(line));
            quoted = true;
            wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            record.fields.append(field);
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRecord();
        } else {
            if (wasQuoted)
                Refuse(QStringLiteral("line %1: text after a closing quote").arg(line));
            field.append(c);
        }
    }
    if (quoted)
        Refuse(QStringLiteral("line %1: a quote is not closed").arg(line));
    // Keeps a last record that has no newline after it. A text ending in a newline adds no empty
    // record, since field and record are empty then. A trailing "" still counts through
    // `wasQuoted`.
    if (!field.isEmpty() || wasQuoted || !record.fields.isEmpty())
        endRecord();
    return records;
}

// Accepts one to three ASCII digits after trimming, with a value from 0 to 127: "007" gives 7,
// while "128" and "1000" are refused. The message quotes at most 20 characters of the field.
int Velocity(const QString& field, int line, const char* what)
{
    bool ok = false;
    const QString trimmed = field.trimmed();
    // Digits only: "+5", "0x10" or "1e2" are no velocities.
    bool digits = !trimmed.isEmpty() && trimmed.size() <= 3;
    for (const QChar c : trimmed)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // Without digits, `ok` stays false and the value is -1, so the check below refuses it.
    const int value = digits ? trimmed.toInt(&ok) : -1;
    if (!ok || value < 0 || value > 127)
        Refuse(QStringLiteral("line %1: the %2 value \"%3\" is not a number from 0 to 127")
                   .arg(line)
                   .arg(QString::fromLatin1(what), field.left(20)));
    return value;
}
} // namespace

// Points outside 0-127, such as the kNoPoint marker, are left out, so only the control points
// appear.
QByteArray EdWriteCurveCsv(const CEdTouchCurveData& curve)
{
    QString text = QStringLiteral("name,") + Quoted(curve.GetName()) + QStringLiteral("\nin,out\n");
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in) {
        const int out = curve.GetPoint(in);
        if (out >= 0 && out <= 127)
            text += QStringLiteral("%1,%2\n").arg(in).arg(out);
    }
    return text.toUtf8();
}

void EdReadCurveCsv(std::span<const std::uint8_t> bytes, CEdTouchCurveData& curve)
{
    QByteArrayView view(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    if (view.contains('\0'))
        Refuse(QStringLiteral("it is not a text file"));
    const QString text = QString::fromUtf8(view);
    // fromUtf8 turns invalid sequences into U+FFFD, so its presence is taken to mean the bytes
    // were not UTF-8. A file that really holds U+FFFD is refused too.
    if (text.contains(QChar::ReplacementCharacter))
        Refuse(QStringLiteral("it is not UTF-8 text"));

    std::vector<Record> records = SplitRecords(text);
    // Blank lines at the end are what editors leave.
    while (!records.empty() && records.back().fields.size() == 1 && records.back().fields[0].trimmed().isEmpty())
        records.pop_back();
    if (records.empty())
        Refuse(QStringLiteral("the file is empty"));

    const Record& head = records[0];
    // The keyword "name" is matched case-insensitively and may have spaces around it, but the name
    // field itself is kept untrimmed.
    if (head.fields.size() != 2 || head.fields[0].trimmed().compare(QLatin1String("name"), Qt::CaseInsensitive) != 0)
        Refuse(QStringLiteral("line 1 must be: name,\"the curve's name\""));
    const QString name = head.fields[1];
    // Length is counted in UTF-16 units (QString::size). This error carries no file;
    // EdImportCurveFile adds it.
    if (name.size() > kMaxNameLength)
        throw CEdCurveFileError(EdCurveExchangeText::kNameTooLong, {},
                                {QString::number(name.size()), QString::number(kMaxNameLength)});
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            Refuse(QStringLiteral("the name holds a control character"));
    }

    if (records.size() < 2 || records[1].fields.size() != 2 ||
        records[1].fields[0].trimmed().compare(QLatin1String("in"), Qt::CaseInsensitive) != 0 ||
        records[1].fields[1].trimmed().compare(QLatin1String("out"), Qt::CaseInsensitive) != 0)
        Refuse(QStringLiteral("line 2 must be: in,out"));

    CEdTouchCurveData::Table points;
    // Every IN not listed in the file stays kNoPoint.
    points.fill(CEdTouchCurveData::kNoPoint);
    int previous = -1;
    for (std::size_t r = 2; r < records.size(); ++r) {
        const Record& row = records[r];
        if (row.fields.size() != 2)
            Refuse(QStringLiteral("line %1: %2 columns instead of 2 (IN,OUT)").arg(row.line).arg(row.fields.size()));
        const int in = Velocity(row.fields[0], row.line, "IN");
        const int out = Velocity(row.fields[1], row.line, "OUT");
        // `previous` starts at -1, so IN 0 may come first. Requiring IN to rise strictly also
        // refuses repeats: the rows 0, 5, 5 fail at the second 5.
        if (in <= previous)
            Refuse(QStringLiteral("line %1: IN %2 does not follow IN %3 in rising order")
                       .arg(row.line)
                       .arg(in)
                       .arg(previous));
        previous = in;
        points[static_cast<std::size_t>(in)] = out;
    }
    // The rows must include IN 0 and IN 127.
    if (points.front() == CEdTouchCurveData::kNoPoint || points.back() == CEdTouchCurveData::kNoPoint)
        throw CEdCurveFileError(EdCurveExchangeText::kNoEndPoints, {});

    // Building a fresh curve also yields the reserved value a new curve holds. `curve` is touched
    // only after every check above has passed.
    CEdTouchCurveData read;
    read.SetName(name);
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        read.SetPoint(in, points[static_cast<std::size_t>(in)]);
    curve.SetName(read.GetName());
    curve.SetReserved(read.GetReserved());
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        curve.SetPoint(in, read.GetPoint(in));
}
