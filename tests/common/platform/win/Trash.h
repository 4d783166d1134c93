#pragma once

#include <QString>

// The recycle bin is the shell's, always there and read back by nothing here: no folder.
inline QString UseTrashIn(const QString&)
{
    return {};
}
