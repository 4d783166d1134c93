#pragma once

class QPainter;
class QRectF;

// The outline of the control that has the keyboard focus, drawn just inside `rect`: a 2 px band
// of the dark accent with a 1 px white line within, so that it shows on light keys, on dark
// tiles and on buttons filled with the accent alike. Vector drawing: sharp at any scale.
void EdDrawFocusOutline(QPainter& painter, const QRectF& rect);
