/*
 * Turns a route and the boxes it joins into a polyline and an arrow head. RouteArrow picks the
 * corners, and HeadAt builds the wings from the last two of them, so each path must end with the
 * stroke that enters the target.
 */
#include "app/solution/sheetarrows.h"

#include <QLineF>

namespace radixel::sheetview {

namespace {

// Two wings back from the tip, along the last stroke.
QPolygonF HeadAt(const QPointF& before, const QPointF& tip, qreal length) {
    const QLineF back(tip, before);
    QLineF left = back;
    left.setLength(length);
    QLineF right = left;
    // Setting the angle keeps the length. For a last stroke running right, back points at 180
    // degrees and the wings at 205 and 155.
    left.setAngle(back.angle() + 25);
    right.setAngle(back.angle() - 25);
    return QPolygonF({left.p2(), tip, right.p2()});
}

} // namespace

PlacedArrow RouteArrow(sheet::ArrowRoute route, const ArrowFrame& frame) {
    const qreal fromY = frame.from.center().y();
    const qreal toY = frame.to.center().y();
    QPolygonF path;
    switch (route) {
    case sheet::ArrowRoute::Left:
        path << QPointF(frame.from.left() - frame.gap, fromY) << QPointF(frame.leftLane, fromY)
             << QPointF(frame.leftLane, toY) << QPointF(frame.to.left() - frame.gap, toY);
        break;
    case sheet::ArrowRoute::Right:
        path << QPointF(frame.from.right() + frame.gap, fromY) << QPointF(frame.rightLane, fromY)
             << QPointF(frame.rightLane, toY) << QPointF(frame.to.right() + frame.gap, toY);
        break;
    case sheet::ArrowRoute::Around:
        // Six points: out to the right lane, down to the lane under the grid, across to the left
        // lane, then along the target's row to its left side.
        path << QPointF(frame.from.right() + frame.gap, fromY) << QPointF(frame.rightLane, fromY)
             << QPointF(frame.rightLane, frame.lowLane) << QPointF(frame.leftLane, frame.lowLane)
             << QPointF(frame.leftLane, toY) << QPointF(frame.to.left() - frame.gap, toY);
        break;
    }
    const QPolygonF head = HeadAt(path[path.size() - 2], path.back(), frame.head);
    return {path, head};
}

} // namespace radixel::sheetview
