#pragma once

#include "app/solution/sheetlayout.h"

#include <QLineF>
#include <QRectF>
#include <optional>
#include <vector>

// How an arrow of a grid runs clear of the digits and rules around it.
namespace radixel::sheetview {

// What an arrow has to keep clear of, and its lengths at the layout's scale.
struct ArrowSurroundings {
    QRectF room;               // where it may run: the grid and the margin beside it
    std::vector<QRectF> texts; // the boxes of the grid's texts
    const std::vector<QLineF>* rules = nullptr;
    qreal lineHeight = 0;
    qreal gap = 0;  // kept from a text or a rule
    qreal head = 0; // the length of the head's wings
};

// The arrow from one cell's rectangle to another's, or none when they meet.
std::optional<PlacedArrow> RouteArrow(const QRectF& from, const QRectF& to,
                                      const ArrowSurroundings& around);

} // namespace radixel::sheetview
