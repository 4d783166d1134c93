#pragma once

#include <QString>

class CEdMainFrame;

// Pictures of the running editor for people: the main window on each screen (the offset screen
// also in its calibration mode, the curve editor also showing played notes), with the preset
// buttons' menu open, with the result box of a memory command, with the message of a refused
// curve import and with the connect dialog,
// saved as PNG files into a folder. The synchronisation dialog is taken by the program's
// screenshot run as it shows its result.
// Returns false when a picture could not be saved.
bool EdSaveScreenTour(CEdMainFrame& frame, const QString& folder);

// The file names the tour writes, screen by screen (0-3), and the connect dialog's.
QString EdScreenShotName(int screen);
// The offset screen in its calibration mode, part way through the playing.
QString EdCalibrationShotName();
// The curve editor after 200 played notes, the last still fading.
QString EdLiveViewShotName();
// The message of curve files refused by the import.
QString EdImportMessageShotName();
QString EdConnectDialogShotName();
QString EdMemoryMenuShotName();
QString EdMemoryResultShotName();
QString EdSyncDialogShotName();
