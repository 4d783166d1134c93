/*
 * Builds the import and export messages from numbered templates. EdCurveExchangeDefaultTexts lists
 * the defaults in Position order. CEdCurveFileError keeps the message, file and arguments, so Text
 * can fill in replaced templates later; its what() gets the default text, filled in at
 * construction. Fill passes all arguments in one QString::arg call.
 */
#include "EdCurveExchangeText.h"

namespace {
// One arg call fills every placeholder at once, so a "%2" inside a file name is not replaced
// again. Arguments past the third are ignored.
QString Fill(const QString& text, const QStringList& arguments)
{
    const auto at = [&arguments](qsizetype i) { return arguments.value(i); };
    switch (arguments.size()) {
    case 0:
        return text;
    case 1:
        return text.arg(at(0));
    case 2:
        return text.arg(at(0), at(1));
    default:
        return text.arg(at(0), at(1), at(2));
    }
}

// With a file, the file becomes %1. Without one, "%1: " is cut off, and kNameTooLong with
// arguments 45 and 40 still reads "the name is 45 characters long; at most 40 fit".
QString DefaultWithoutFile(EdCurveExchangeText::Position message, const QString& file, const QStringList& arguments)
{
    QString text = EdCurveExchangeDefaultTexts().value(message);
    if (!file.isEmpty())
        return Fill(text, QStringList{file} + arguments);
    // No file to name: the reason alone. QString::arg fills the lowest number first, so the
    // arguments still land on %2 and %3.
    if (text.startsWith(QLatin1String("%1: ")))
        text.remove(0, 4);
    return Fill(text, arguments);
}
} // namespace

QStringList EdCurveExchangeDefaultTexts()
{
    // The order must match EdCurveExchangeText::Position: ten texts for the ten positions before
    // kCount.
    return {QStringLiteral("Nothing was imported."),
            QStringLiteral("Nothing was imported: the library holds at most %1 curves."),
            QStringLiteral("%1: not a touch curve file (.tcv or .csv)"),
            QStringLiteral("%1: not a regular file"),
            QStringLiteral("%1: too large for a touch curve (more than %2 bytes)"),
            QStringLiteral("%1: the name is %2 characters long; at most %3 fit"),
            QStringLiteral("%1: the curve needs points at IN 0 and IN 127"),
            QStringLiteral("%1: not a touch curve: %2"),
            QStringLiteral("%1: not written: %2"),
            QStringLiteral("%1 holds these files already, nothing was written: %2")};
}

QString EdCurveExchangeMessage(EdCurveExchangeText::Position message, const QStringList& texts,
                               const QStringList& arguments)
{
    const QString text = texts.value(message);
    // Only a null text falls back to the default, and value() gives null past the end of the list.
    // An empty but non-null text is used as given.
    return Fill(text.isNull() ? EdCurveExchangeDefaultTexts().value(message) : text, arguments);
}

CEdCurveFileError::CEdCurveFileError(EdCurveExchangeText::Position message, const QString& file,
                                     const QStringList& arguments)
    : CEdFileException(DefaultWithoutFile(message, file, arguments).toStdString()),
      m_message(message),
      m_file(file),
      m_arguments(arguments)
{}

QString CEdCurveFileError::Text(const QStringList& texts) const
{
    // The file always goes first as %1, even when it is empty.
    return EdCurveExchangeMessage(m_message, texts, QStringList{m_file} + m_arguments);
}
