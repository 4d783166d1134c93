/*
 * Downloads a named file into the update folder and hands it to the desktop. EdStartUpdate wraps
 * EdDownloadFile, which wraps EdHttpGetFile, and each layer turns a failure into its own report,
 * delivered from the event loop.
 */
#include "EdUpdateDownload.h"

#include "EdAppFolders.h"
#include "EdUpdateInfo.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

EdDesktopOpener& Opener()
{
    // Empty until a test installs one; while it is empty, EdOpenWithDesktop falls back to
    // QDesktopServices.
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
    // std::exchange stores the new opener and returns the old one, so a test can put it back.
    return std::exchange(Opener(), std::move(opener));
}

CEdHttpGet* EdDownloadFile(const QString& url, QObject* context, std::function<void(const QString& path)> done,
                           const EdHttpLimits& limits)
{
    // The name comes from the network: only a plain file name may become a path.
    const QString name = EdUrlFileName(url);
    const QString folder = EdGetUpdateFolder();
    if (name.isEmpty() || folder.isEmpty()) {
        // Deferred through the event loop so that done never runs inside this call; if context is
        // destroyed first, done does not run.
        QTimer::singleShot(0, context, [done = std::move(done)] { done(QString()); });
        return nullptr;
    }
    const QString target = EdJoinPath(folder, name);
    return EdHttpGetFile(url, target, limits, context,
                         [target, done = std::move(done)](bool saved) { done(saved ? target : QString()); });
}

CEdHttpGet* EdStartUpdate(const QString& url, QObject* context, std::function<void(bool started)> done,
                          const EdHttpLimits& limits)
{
    if (url.isEmpty()) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(false); });
        return nullptr;
    }
    return EdDownloadFile(
        url, context,
        [done = std::move(done)](const QString& path) {
            if (path.isEmpty()) {
                done(false);
                return;
            }
            // The start counts as done once the file is saved, even when neither the file nor the
            // folder could be opened.
            if (!EdOpenWithDesktop(path))
                EdOpenWithDesktop(EdGetUpdateFolder());
            done(true);
        },
        limits);
}
