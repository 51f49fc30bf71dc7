#pragma once

#include "app/solution/sheetlayout.h"

#include <QRectF>
#include <vector>

// Cutting a sheet's layout into pieces that fit the width of a page, for the page writer.
namespace radixel::sheetview {

// A piece of a layout that goes onto a page whole: a line of prose, a title, a row of a grid
// (or the part of a row that fits the page's width). `originX` is the layout's x that lands on
// the page's left edge.
struct PageSlice {
    QRectF source;
    qreal originX = 0;
    bool title = false;
    bool firstOfPiece = false; // a piece of a broken grid begins: a little room above it
};

// The layout in slices that fit `width`, in reading order: `inset` is the layout's own margin
// on the left, `slack` how far a line may run past the width (a line's box takes in its closing
// space). A grid wider than the page comes as runs of rows, each from the margin, and a row too
// wide alone cut across; the layout changes with it: a text that pieces share is split where
// they meet, an arrow that no one piece holds whole is dropped.
std::vector<PageSlice> PageSlices(Layout& layout, qreal width, qreal inset, qreal slack);

} // namespace radixel::sheetview
