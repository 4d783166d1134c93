#pragma once

#include <QString>

// The folders the program owns: its shipped data, and under the user's documents folder
// "QJX Editor" with its subfolders. Nothing is written anywhere else.

// Where the program's shipped data (factory curves, manual, text table) lies: share/qjx-editor
// beside an installed program's bin folder, else the program folder's parent (the build tree).
QString EdGetProgramDataFolder();
// "<program data folder>/Touch Curve"; computed on each call, never created.
QString EdGetFactoryCurveFolder();
// Documents/QJX Editor/{Touch Curve,Demo,Update}: created on first use and remembered for the
// run; empty when the documents folder is unknown or a folder cannot be created.
QString EdGetUserCurveFolder();
QString EdGetDemoFolder();
QString EdGetUpdateFolder();
// Documents/QJX Editor/Backups, where backups of the user memories are offered first; the same
// rules as the three above.
QString EdGetBackupFolder();
// Documents/QJX Editor itself, for what the program keeps between runs; the same rules.
QString EdGetEditorFolder();

// Removes the demo folder after a demo session: into the user's trash when it has one, else
// deleted outright; nothing is written anywhere else. True when no demo folder is left.
bool EdRemoveDemoFolder();

// Test seams: an empty path restores the platform's folder. Both forget remembered folders.
void EdSetDocumentsFolderOverride(const QString& folder);
void EdSetFactoryCurveFolderOverride(const QString& folder);

QString EdJoinPath(const QString& folder, const QString& fileName);
