#pragma once

#include "EdHttpGet.h"

#include <QString>

#include <functional>

// Downloads into the update folder and the hand-over of the result to the desktop.

//! Saves the file a URL names into the update folder (overwriting one of the same name); done
//! gets the saved file, or an empty path when it failed. A URL without a plain file name is
//! refused. The transfer is a child of context (see EdHttpGetFile); null when nothing started,
//! and then done still runs, from the event loop.
CEdHttpGet* EdDownloadFile(const QString& url, QObject* context, std::function<void(const QString& path)> done,
                           const EdHttpLimits& limits = EdDownloadLimits());

//! Downloads url and opens the file with the desktop, or the update folder when that fails.
//! done(false) when there is no URL or the download failed.
CEdHttpGet* EdStartUpdate(const QString& url, QObject* context, std::function<void(bool started)> done,
                          const EdHttpLimits& limits = EdDownloadLimits());

//! Opens a file or folder with the desktop's default application; false when it could not.
bool EdOpenWithDesktop(const QString& path);
//! Test seam: replaces the desktop; an empty function restores it. Returns the one before.
using EdDesktopOpener = std::function<bool(const QString& path)>;
EdDesktopOpener EdSetDesktopOpener(EdDesktopOpener opener);
