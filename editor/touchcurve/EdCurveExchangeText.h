#pragma once

#include "EdArchive.h"

#include <QString>
#include <QStringList>

// The messages of importing and exporting curve files. The texts are templates: %1 is the file
// or folder, %2 and %3 what the message names besides (see each). The reasons a reader or a
// save gives (%2 of kUnreadable and kNotWritten) come from below and are not replaceable.
namespace EdCurveExchangeText {
enum Position {
    kNothingImported, // the line above the refused files
    kLibraryFull,     // %1 the most curves the library holds
    kNotACurveFile,   // %1 file
    kNotRegularFile,  // %1 file (a FIFO, a folder, a device)
    kTooLarge,        // %1 file, %2 the largest size taken in bytes
    kNameTooLong,     // %1 file, %2 the name's length, %3 the most that fit
    kNoEndPoints,     // %1 file
    kUnreadable,      // %1 file, %2 why
    kNotWritten,      // %1 file or folder, %2 why
    kFilesExist,      // %1 folder, %2 the names of the files it holds already
    kCount
};
} // namespace EdCurveExchangeText

QStringList EdCurveExchangeDefaultTexts();

// A curve file refused, or an export not written: which message, for which file, with what.
// what() is the default text; a reader that knows no file leaves out the "%1: " before it.
class CEdCurveFileError : public CEdFileException
{
public:
    CEdCurveFileError(EdCurveExchangeText::Position message, const QString& file, const QStringList& arguments = {});

    EdCurveExchangeText::Position Message() const { return m_message; }
    const QString& File() const { return m_file; }
    //! The same message for `file`.
    CEdCurveFileError ForFile(const QString& file) const { return {m_message, file, m_arguments}; }
    //! The message in `texts` (EdCurveExchangeText order); a missing or null text is the default.
    QString Text(const QStringList& texts = {}) const;

private:
    EdCurveExchangeText::Position m_message;
    QString m_file;
    QStringList m_arguments;
};

// A text of the list by its position, with its arguments put in at once (so a file name holding
// "%2" stays as it is); a missing or null text is the default.
QString EdCurveExchangeMessage(EdCurveExchangeText::Position message, const QStringList& texts,
                               const QStringList& arguments);
