#pragma once

#include "solution/sheet/sheet.h"

#include <QColor>
#include <QPalette>

// The colours a sheet's tones are drawn in, chosen against the palette's background.
namespace radixel::sheetview {

// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21.
qreal Contrast(const QColor& one, const QColor& other);

// The colour a tone is drawn in, so that the tones keep their meaning under any scheme, dark and
// high-contrast ones too: the palette role's (the link colour for the digits read off, the
// visited link's for the period, the placeholder's for a note), its hue kept (a tone's own where
// the role has none) and its lightness moved until it contrasts with the palette's Base at least
// 3 to 1; the text colour only where no lightness does.
QColor ToneColour(sheet::Tone tone, const QPalette& palette);

} // namespace radixel::sheetview
