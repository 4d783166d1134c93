#pragma once

#include <QString>

// Where the program's own data lies (factory curves, the manual, the text table), as the
// program is laid out on this system: installed, or in the build tree.
QString EdPlatformDataFolder();
// Whether moving `folder` to the trash (the recycle bin) lands in one that is there.
bool EdPlatformTrashIsThere(const QString& folder);
