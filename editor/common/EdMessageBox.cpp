/*
 * Keeps one process-wide message box function in a function-local static; EdMessageBox calls it
 * only when one is installed.
 */
#include "EdMessageBox.h"

#include <utility>

namespace {
EdMessageBoxFunction& Installed()
{
    static EdMessageBoxFunction function;
    return function;
}
} // namespace

void EdMessageBox(const QString& text)
{
    if (Installed())
        Installed()(text);
}

EdMessageBoxFunction EdSetMessageBoxFunction(EdMessageBoxFunction function)
{
    return std::exchange(Installed(), std::move(function));
}
