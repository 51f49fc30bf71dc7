#pragma once

#include "app/solution/sheetlayout.h"
#include "solution/sheet/sheetgrid.h"

#include <QRectF>

// How an arrow of a grid is drawn along the route the grid gives it (sheetgrid.h): in lanes of
// the margins around the grid, joined to the texts it links by level strokes along their rows,
// so that it crosses no text and runs along no rule.
namespace radixel::sheetview {

// Where an arrow's ends and lanes are, in the layout's pixels.
struct ArrowFrame {
    QRectF from;        // the box of the text it leaves
    QRectF to;          // and of the text it points at
    qreal leftLane = 0; // the x of its lanes beside the grid, the y of its lane under it
    qreal rightLane = 0;
    qreal lowLane = 0;
    qreal gap = 0;  // kept from the texts it joins
    qreal head = 0; // the length of the head's wings
};

PlacedArrow RouteArrow(sheet::ArrowRoute route, const ArrowFrame& frame);

} // namespace radixel::sheetview
