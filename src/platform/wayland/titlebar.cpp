/*
 * Turns window flags, size limits and a surface size into button rectangles, a title area and an
 * answer for each point, keeping no state between calls. The list from TitleButtonsFor goes to
 * PlaceTitleButtons, and its rectangles feed both TitleTextArea and HitFrame. Callers must pass
 * the same surface width or size throughout, or the drawn buttons and the ones that answer a press
 * drift apart.
 */
#include "platform/wayland/titlebar.h"

#include <algorithm>

namespace radixel::platform {

QMargins FrameMargins() {
    return {FrameBorder, TitleBarHeight, FrameBorder, FrameBorder};
}

bool CanResize(const QSize minimumSize, const QSize maximumSize) {
    // Differing in one dimension is enough: 100x50 to 100x80 still counts as resizable.
    return minimumSize != maximumSize;
}

namespace {

// Without CustomizeWindowHint Qt gives a plain window every button and other kinds only close.
Qt::WindowFlags ButtonHints(const Qt::WindowFlags flags) {
    // Compared whole, since a dialog's type contains the Qt::Window bit and a plain flag test
    // would match it too.
    const bool plainWindow = (flags & Qt::WindowType_Mask) == Qt::Window;
    if (!flags.testFlag(Qt::CustomizeWindowHint) && plainWindow) {
        return flags | Qt::WindowMinMaxButtonsHint;
    }
    return flags;
}

} // namespace

bool CanMaximize(const Qt::WindowFlags flags, const QSize minimumSize, const QSize maximumSize) {
    return ButtonHints(flags).testFlag(Qt::WindowMaximizeButtonHint) &&
           CanResize(minimumSize, maximumSize);
}

std::vector<TitleButton> TitleButtonsFor(const Qt::WindowFlags flags, const QSize minimumSize,
                                         const QSize maximumSize) {
    // Order is placement: the first entry gets the rightmost square and the last is the first to
    // be dropped.
    std::vector<TitleButton> buttons{TitleButton::Close};
    if (CanMaximize(flags, minimumSize, maximumSize)) {
        buttons.push_back(TitleButton::Maximize);
    }
    if (ButtonHints(flags).testFlag(Qt::WindowMinimizeButtonHint)) {
        buttons.push_back(TitleButton::Minimize);
    }
    return buttons;
}

std::vector<PlacedButton> PlaceTitleButtons(const std::vector<TitleButton>& buttons,
                                            const int surfaceWidth) {
    std::vector<PlacedButton> placed;
    int right = surfaceWidth - FrameBorder;
    for (const TitleButton button : buttons) {
        const int left = right - TitleBarHeight;
        // At width 90 the lefts are 56, 26 and -4, so the third button is left out.
        if (left < FrameBorder) {
            break;
        }
        placed.push_back({button, QRect(left, 0, TitleBarHeight, TitleBarHeight)});
        right = left;
    }
    return placed;
}

QRect TitleTextArea(const std::vector<PlacedButton>& placed, const int surfaceWidth) {
    int right = surfaceWidth - FrameBorder;
    for (const PlacedButton& each : placed) {
        right = std::min(right, each.rect.left());
    }
    // QRect's corner points are inclusive, hence the -1. With no room left the right corner is 3
    // against a left of 4, which gives width 0.
    return {QPoint(FrameBorder, 0), QPoint(std::max(FrameBorder, right) - 1, TitleBarHeight - 1)};
}

namespace {

Qt::Edges EdgesAt(const QPointF point, const QSize size) {
    Qt::Edges edges;
    const bool nearLeft = point.x() < FrameBorder;
    const bool nearRight = point.x() >= size.width() - FrameBorder;
    const bool nearTop = point.y() < FrameBorder;
    const bool nearBottom = point.y() >= size.height() - FrameBorder;
    // Only the border strip resizes: (10, 2) gives top and left, while (10, 10) gives nothing
    // despite being near the corner.
    if (!nearLeft && !nearRight && !nearTop && !nearBottom) {
        return edges;
    }
    // On the border, a press near a corner takes both of the corner's edges.
    if (nearLeft || point.x() < ResizeCorner) {
        edges |= Qt::LeftEdge;
    }
    if (nearRight || point.x() >= size.width() - ResizeCorner) {
        edges |= Qt::RightEdge;
    }
    if (nearTop || point.y() < ResizeCorner) {
        edges |= Qt::TopEdge;
    }
    if (nearBottom || point.y() >= size.height() - ResizeCorner) {
        edges |= Qt::BottomEdge;
    }
    return edges;
}

} // namespace

FrameHit HitFrame(const QPointF point, const QSize surfaceSize, const bool resizable,
                  const std::vector<PlacedButton>& placed) {
    if (!QRectF(QPointF(0, 0), QSizeF(surfaceSize)).contains(point)) {
        return {};
    }
    // Tested before the buttons, so the top 4 pixels of a resizable window's buttons resize
    // instead of pressing.
    if (resizable) {
        if (const Qt::Edges edges = EdgesAt(point, surfaceSize); edges) {
            return {FrameHit::Kind::Edge, TitleButton::Close, edges};
        }
    }
    if (point.y() >= TitleBarHeight) {
        const QRectF content =
            QRectF(QPointF(0, 0), QSizeF(surfaceSize)).marginsRemoved(QMarginsF(FrameMargins()));
        return {content.contains(point) ? FrameHit::Kind::Content : FrameHit::Kind::Border,
                TitleButton::Close,
                {}};
    }
    for (const PlacedButton& each : placed) {
        if (QRectF(each.rect).contains(point)) {
            return {FrameHit::Kind::Button, each.button, {}};
        }
    }
    // In a fixed window this includes the side borders beside the title bar.
    return {FrameHit::Kind::Title, TitleButton::Close, {}};
}

} // namespace radixel::platform
