#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where the main window's client area goes at start-up. A saved corner is kept as long as the
// window shows on some screen; a window that would lie off every screen (a monitor unplugged
// since, or a hand-edited value) moves onto the nearest screen's available area, as little as
// it takes. Without a saved corner the window is centred on the primary screen.
QPoint EdMainWindowPosition(const std::optional<QPoint>& saved, QSize size, const QList<QRect>& screenAreas,
                            const QRect& primaryArea);
