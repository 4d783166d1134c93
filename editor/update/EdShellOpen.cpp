/*
 * Turns the outcome of opening a file with the desktop into fixed numeric codes, and looks those
 * codes up in a table of message names.
 */
#include "EdShellOpen.h"

#include "EdUpdateDownload.h"

#include <QFileInfo>

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<int, const char*>, 13> kMessages = {{
    {0, ""},
    {2, "ERROR_FILE_NOT_FOUND"},
    {3, "ERROR_PATH_NOT_FOUND"},
    {5, "SE_ERR_ACCESSDENIED"},
    {8, "SE_ERR_OOM"},
    {11, "ERROR_BAD_FORMAT"},
    {26, "SE_ERR_SHARE"},
    {27, "SE_ERR_ASSOCINCOMPLETE"},
    {28, "SE_ERR_DDETIMEOUT"},
    {29, "SE_ERR_DDEFAIL"},
    {30, "SE_ERR_DDEBUSY"},
    {31, "SE_ERR_NOASSOC"},
    {32, "SE_ERR_DLLNOTFOUND"},
}};

} // namespace

int EdShellOpen(const QString& path)
{
    const QFileInfo info(path);
    // A missing /docs/manual.pdf gives 2 when /docs is a folder and 3 when it is not; only an
    // existing, readable file reaches the desktop.
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir() ? 2 : 3;
    if (!info.isReadable())
        return 5;
    return EdOpenWithDesktop(path) ? kEdShellOpenSucceeded : 31;
}

bool EdShellOpenHasMessage(int result)
{
    // Success (33) is not in the table, so it gets no message box.
    for (const auto& [code, text] : kMessages)
        if (code == result)
            return true;
    return false;
}

QString EdShellOpenErrorText(int result)
{
    for (const auto& [code, text] : kMessages)
        if (code == result)
            return QString::fromLatin1(text);
    return {};
}
