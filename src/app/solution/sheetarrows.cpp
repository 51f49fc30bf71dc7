#include "app/solution/sheetarrows.h"

#include <algorithm>
#include <cmath>

namespace radixel::sheetview {

namespace {

// A line of the same direction as a rule (they are upright or level), close beside it over
// part of its length.
bool RunsAlong(const QLineF& line, const QLineF& rule, qreal gap) {
    const auto overlap = [](qreal a1, qreal a2, qreal b1, qreal b2) {
        return std::max(std::min(a1, a2), std::min(b1, b2)) <
               std::min(std::max(a1, a2), std::max(b1, b2));
    };
    if (rule.dx() == 0 && std::abs(line.dx()) < 1) {
        return std::abs(line.x1() - rule.x1()) <= gap &&
               overlap(line.y1(), line.y2(), rule.y1(), rule.y2());
    }
    if (rule.dy() == 0 && std::abs(line.dy()) < 1) {
        return std::abs(line.y1() - rule.y1()) <= gap &&
               overlap(line.x1(), line.x2(), rule.x1(), rule.x2());
    }
    return false;
}

// Whether the line runs over a text's box, or along a rule, where it would not be seen.
bool CrossesText(const QLineF& line, const ArrowSurroundings& around) {
    const qreal gap = around.gap;
    for (const QLineF& rule : *around.rules) {
        if (RunsAlong(line, rule, 2 * gap)) {
            return true;
        }
    }
    for (const QRectF& text : around.texts) {
        const QRectF box = text.adjusted(-gap, -gap, gap, gap);
        if (box.contains(line.p1()) || box.contains(line.p2())) {
            return true;
        }
        const QLineF edges[] = {{box.topLeft(), box.topRight()},
                                {box.topRight(), box.bottomRight()},
                                {box.bottomRight(), box.bottomLeft()},
                                {box.bottomLeft(), box.topLeft()}};
        for (const QLineF& edge : edges) {
            if (line.intersects(edge, nullptr) == QLineF::BoundedIntersection) {
                return true;
            }
        }
    }
    return false;
}

// The share of the line from its start (a rectangle's centre) to the rectangle's edge, plus a
// small gap.
qreal ExitShare(const QLineF& line, const QRectF& rect, qreal gap) {
    const qreal dx = std::abs(line.dx());
    const qreal dy = std::abs(line.dy());
    qreal share = 1;
    if (dx > 0) {
        share = std::min(share, rect.width() / 2 / dx);
    }
    if (dy > 0) {
        share = std::min(share, rect.height() / 2 / dy);
    }
    return share + gap / line.length();
}

} // namespace

// From where the line between the centres leaves the first cell to where it enters the second,
// so that it crosses neither's digits. Where it would cross the digits of cells between them,
// it runs beside them instead: moved across by half a row at a time, either way, while it stays
// in its room.
std::optional<PlacedArrow> RouteArrow(const QRectF& from, const QRectF& to,
                                      const ArrowSurroundings& around) {
    const QLineF centres(from.center(), to.center());
    if (centres.length() <= 0) {
        return std::nullopt;
    }
    const qreal start = ExitShare(centres, from, around.gap);
    const qreal end = 1 - ExitShare(QLineF(centres.p2(), centres.p1()), to, around.gap);
    if (end <= start) {
        return std::nullopt;
    }
    const QLineF direct(centres.pointAt(start), centres.pointAt(end));
    const QLineF across = direct.normalVector().unitVector();
    const QPointF step = (across.p2() - across.p1()) * (around.lineHeight / 2);
    QLineF shaft = direct;
    for (const int shift : {0, 1, -1, 2, -2, 3, -3}) {
        const QLineF moved = direct.translated(step * shift);
        if (around.room.contains(moved.p1()) && around.room.contains(moved.p2()) &&
            !CrossesText(moved, around)) {
            shaft = moved;
            break;
        }
    }
    const QLineF back(shaft.p2(), shaft.p1());
    QLineF wing = back;
    wing.setLength(around.head);
    QLineF left = wing;
    left.setAngle(back.angle() + 25);
    QLineF right = wing;
    right.setAngle(back.angle() - 25);
    return PlacedArrow{shaft, QPolygonF({left.p2(), shaft.p2(), right.p2()})};
}

} // namespace radixel::sheetview
