/*
 * Installs a Qt message box and a Qt open-file dialog as the library's callbacks, and turns the
 * library's pipe-separated file filters into Qt's ";;" form for that dialog. The chooser copies
 * the picked path into the library's wide-character buffer.
 */
#include "EdLibraryDialogs.h"

#include "EdMessageBox.h"

#include <Tessarine.h>

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include <algorithm>
#include <string>

namespace {

void ShowLibraryMessage(const wchar_t* text, void*)
{
    EdMessageBox(QString::fromWCharArray(text ? text : L""));
}

std::int32_t ChooseFileForLibrary(const wchar_t* filter, wchar_t* path, std::size_t capacity, void*)
{
    if (!path || capacity == 0)
        return 0;
    const QString chosen =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                     EdLibraryFilterToQt(QString::fromWCharArray(filter ? filter : L"")));
    const std::wstring wide = chosen.toStdWString();
    // A path that does not fit would be opened cut short: as good as cancelled.
    if (wide.empty() || wide.size() >= capacity)
        return 0;
    // Reaching here means the path fits with its terminator: a 9-character path needs a capacity
    // of at least 10.
    std::copy(wide.begin(), wide.end(), path);
    path[wide.size()] = L'\0';
    return 1;
}

} // namespace

void EdInstallLibraryDialogs()
{
    tsrSetMessageBoxFunction(&ShowLibraryMessage, nullptr);
    tsrSetFileChooserFunction(&ChooseFileForLibrary, nullptr);
}

QString EdLibraryFilterToQt(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Walks name/pattern pairs; an odd part left at the end is dropped, and pairs with an empty
    // side, like those from the closing "||", are skipped below.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (name.isEmpty() || patterns.isEmpty())
            continue;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The library's names carry their patterns already; Qt reads them from the brackets.
        const QString suffix = QStringLiteral("(%1)").arg(patterns);
        // "Midi Files (*.mid)" with "*.mid" already ends in "(*.mid)" and is kept as it is; a bare
        // "Midi" becomes "Midi (*.mid)".
        filters << (name.endsWith(suffix) ? name : name + QLatin1Char(' ') + suffix);
    }
    return filters.join(QStringLiteral(";;"));
}
