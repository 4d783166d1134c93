#pragma once

#include <QString>

// Gives the MIDI library's loader its user interface: its message boxes go through EdMessageBox
// and its file chooser is a Qt file dialog. The application installs them once at start.
void EdInstallLibraryDialogs();

// A filter in the library's form, "Midi Files (*.mid)|*.mid|All Files (*.*)|*.*||", as Qt writes
// it: "Midi Files (*.mid);;All Files (*.*)".
QString EdLibraryFilterToQt(const QString& filter);
