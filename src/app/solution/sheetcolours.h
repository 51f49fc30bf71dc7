#pragma once

#include "solution/sheet/sheet.h"

#include <QColor>
#include <QPalette>

// The colours a sheet's tones are drawn in, chosen against the palette's background.
namespace radixel::sheetview {

// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21.
qreal Contrast(const QColor& one, const QColor& other);

// The colour a tone is drawn in: a palette role that reads on the palette's Base, the text
// colour where the role's contrast is too weak (some schemes give links the base's hue).
QColor ToneColour(sheet::Tone tone, const QPalette& palette);

} // namespace radixel::sheetview
