#pragma once

// What assistive technology learns of the skinned controls. Each control's name is its own text
// or, for image-only controls, its tooltip (both come from the text table), unless the window
// set an accessible name; its role says what it does: a button, a switch that stays on or off,
// a caption, a picture. Installed once, by the first control created.
void EdInstallAccessibility();
