#pragma once

#include <QFont>

// The faces a sheet is set in.
namespace radixel::sheetview {

// A monospace font for the sheet: the system's fixed font when its glyphs are all one width,
// else the first family that is. Judged by glyph advances: a font set may flag a monospace
// font as proportional (fontconfig lists Noto Sans Mono without a spacing value).
QFont MonospaceFont(int pixelSize);
bool HasEvenAdvances(const QFont& font);

// The sheet's body face at scale 1, on screen, in pictures and on paper.
QFont SheetBodyFont();

} // namespace radixel::sheetview
