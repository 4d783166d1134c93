#pragma once

#include <QString>

class CEdCurveListView;

//! Makes assistive technology hear the curve list as a list of curves. Installed once, by the
//! first list created.
void EdInstallCurveListAccessibility();

//! What assistive technology hears of entry `index`: its name, and its kind, lock and place
//! ("user curve, 4 of 7").
QString EdCurveItemName(const CEdCurveListView& view, int index);
QString EdCurveItemDescription(const CEdCurveListView& view, int index);
