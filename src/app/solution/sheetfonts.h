#pragma once

#include <QFont>

// The faces a sheet is set in.
namespace radixel::sheetview {

// A monospace font for the sheet: the system's fixed font when its glyphs are all one width,
// else the first family that is. Judged by glyph advances: a font set may flag a monospace
// font as proportional (fontconfig lists Noto Sans Mono without a spacing value).
QFont MonospaceFont(int pixelSize);
bool HasEvenAdvances(const QFont& font);

// A proportional face for the sheet's prose: the system's general font unless its glyphs are all
// one width, else the first family whose are not.
QFont ProseFont(int pixelSize);

// A font's height in pixels, whether it was given in pixels or in points.
int PixelSizeOf(const QFont& font);

// The sheet's figures' face at scale 1, on screen, in pictures and on paper (its prose is set
// in ProseFont of the same size).
QFont SheetBodyFont();

} // namespace radixel::sheetview
