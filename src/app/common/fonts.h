#pragma once

#include <QFont>

namespace radixel {

// The forms' fonts, in pixel heights whatever the screen's resolution: Tahoma for the windows
// themselves, Verdana for their controls. Where a face is not installed, a metric-compatible one
// that is stands in, named outright: a font asking for a missing family makes Qt search every
// installed font for a fallback, which on a desktop with thousands of faces costs more than the
// rest of the start-up.
inline constexpr int kFormFontPixels = 11;
inline constexpr int kControlFontPixels = 16;

enum class Face { Form, Control };

// The family that draws `face` here: its own where installed, otherwise its stand-in, otherwise
// its own name, left to the font database.
QString FamilyOf(Face face);

// Whether `face` is drawn by another family than its own: its stand-in, or where that is missing
// too, whatever the font database picks.
bool IsStandIn(Face face);

QFont PixelFont(Face face, int pixels, bool bold = false);

// Maps the Windows families that other code may name (Courier New, the fixed-width system font
// under wine) to what stands in for them where they are missing.
void RegisterFontSubstitutes();

} // namespace radixel
