#pragma once

#include <QString>

class CEdMainFrame;

// Pictures of the running editor for people: the main window on each screen and with the
// connect dialog open, saved as PNG files into a folder. The synchronisation dialog is taken
// by the program's screenshot run as it shows its result.
// Returns false when a picture could not be saved.
bool EdSaveScreenTour(CEdMainFrame& frame, const QString& folder);

// The file names the tour writes, screen by screen (0-3), and the connect dialog's.
QString EdScreenShotName(int screen);
QString EdConnectDialogShotName();
QString EdSyncDialogShotName();
