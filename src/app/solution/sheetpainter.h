#pragma once

#include "app/solution/sheetcolours.h"
#include "app/solution/sheetfonts.h"
#include "app/solution/sheetlayout.h"

class QPainter;
class QPalette;

// Draws a worked-solution sheet with QPainter, in two steps: the layout (sheetlayout.h) places
// every text, rule and arrow, the paint step draws a layout in the colours of a palette.
namespace radixel::sheetview {

// Paints the layout at the painter's origin on the palette's Base.
void Paint(QPainter& painter, const Layout& layout, const QPalette& palette);

} // namespace radixel::sheetview
