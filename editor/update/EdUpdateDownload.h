#pragma once

#include "EdHttpGet.h"

#include <QString>

#include <functional>

// Downloads into the update folder and the hand-over of the result to the desktop.

//! Saves the file a URL names into the update folder (overwriting one of the same name); on
//! success path is the saved file. A URL without a plain file name is refused.
bool EdDownloadFile(const QString& url, QString& path, const EdHttpLimits& limits = EdDownloadLimits());

//! Downloads url and opens the file with the desktop, or the update folder when that fails.
//! False when there is no URL or the download failed.
bool EdStartUpdate(const QString& url, const EdHttpLimits& limits = EdDownloadLimits());

//! Opens a file or folder with the desktop's default application; false when it could not.
bool EdOpenWithDesktop(const QString& path);
//! Test seam: replaces the desktop; an empty function restores it. Returns the one before.
using EdDesktopOpener = std::function<bool(const QString& path)>;
EdDesktopOpener EdSetDesktopOpener(EdDesktopOpener opener);
