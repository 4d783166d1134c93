#include "EdUpdateDownload.h"

#include "EdAppFolders.h"
#include "EdUpdateInfo.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace {

EdDesktopOpener& Opener()
{
    static EdDesktopOpener opener;
    return opener;
}

} // namespace

bool EdOpenWithDesktop(const QString& path)
{
    if (Opener())
        return Opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

EdDesktopOpener EdSetDesktopOpener(EdDesktopOpener opener)
{
    return std::exchange(Opener(), std::move(opener));
}

bool EdDownloadFile(const QString& url, QString& path, const EdHttpLimits& limits)
{
    // The name comes from the network: only a plain file name may become a path.
    const QString name = EdUrlFileName(url);
    const QString folder = EdGetUpdateFolder();
    if (name.isEmpty() || folder.isEmpty())
        return false;
    const QString target = EdJoinPath(folder, name);
    const bool saved = EdHttpGetFile(url, target, limits);
    if (saved)
        path = target;
    return saved;
}

bool EdStartUpdate(const QString& url, const EdHttpLimits& limits)
{
    if (url.isEmpty())
        return false;
    QString path;
    if (!EdDownloadFile(url, path, limits))
        return false;
    if (!EdOpenWithDesktop(path))
        EdOpenWithDesktop(EdGetUpdateFolder());
    return true;
}
