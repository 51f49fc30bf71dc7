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

// While it lives, `font` is the application's default; then the default it found is put back. A
// field lays its first, empty text out in the default font as it is made, before it takes its
// own, and on a desktop whose default face the forms do not use, that alone would load the face.
// Put back, the default counts as the program's own: a change of the desktop's font while the
// program runs reaches only the windows of its next start.
class ScopedDefaultFont {
public:
    explicit ScopedDefaultFont(const QFont& font);
    ~ScopedDefaultFont();
    ScopedDefaultFont(const ScopedDefaultFont&) = delete;
    ScopedDefaultFont& operator=(const ScopedDefaultFont&) = delete;

private:
    const QFont found_;
};

// Maps the Windows families that other code may name (Courier New, the fixed-width system font
// under wine) to what stands in for them where they are missing.
void RegisterFontSubstitutes();

} // namespace radixel
