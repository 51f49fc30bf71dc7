#include "platform/wayland/framedecoration.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QStyleHints>
#include <QWindow>
#include <qpa/qplatformwindow.h>

namespace radixel::platform {

namespace {

constexpr int GlyphSize = 10;
constexpr int TitlePadding = 8;

// Pressed close buttons turn red, as on most desktops.
const QColor PressedCloseColor(0xc4, 0x2b, 0x1c);

QColor Blend(const QColor& first, const QColor& second) {
    return QColor((first.red() + second.red()) / 2, (first.green() + second.green()) / 2,
                  (first.blue() + second.blue()) / 2);
}

} // namespace

QMargins FrameDecoration::margins(const MarginsType marginsType) const {
    // No shadow: the whole frame is the window.
    return marginsType == ShadowsOnly ? QMargins() : FrameMargins();
}

QSize FrameDecoration::SurfaceSize() const {
    return window()->size().grownBy(FrameMargins());
}

bool FrameDecoration::Resizable() const {
    return CanResize(window()->minimumSize(), window()->maximumSize());
}

std::vector<PlacedButton> FrameDecoration::PlacedButtons() const {
    const QWindow* const shown = window();
    return PlaceTitleButtons(
        TitleButtonsFor(shown->flags(), shown->minimumSize(), shown->maximumSize()),
        SurfaceSize().width());
}

FrameHit FrameDecoration::HitAt(const QPointF& local) const {
    return HitFrame(local, SurfaceSize(), Resizable(), PlacedButtons());
}

void FrameDecoration::paint(QPaintDevice* device) {
    const QRect surface(QPoint(0, 0), SurfaceSize());
    QPainter painter(device);
    painter.setClipRegion(QRegion(surface).subtracted(surface.marginsRemoved(FrameMargins())));

    const QPlatformWindow* const platformWindow = window()->handle();
    const bool active = platformWindow != nullptr && platformWindow->isActive();
    const QPalette palette = QGuiApplication::palette();
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    const QColor bar = palette.color(group, QPalette::Window).darker(active ? 115 : 104);
    painter.fillRect(surface, bar);
    painter.setPen(palette.color(group, QPalette::Mid));
    painter.drawRect(surface.adjusted(0, 0, -1, -1));

    // Inactive, the title fades half way into the bar, still readable.
    const QColor windowText = palette.color(group, QPalette::WindowText);
    const QColor text = active ? windowText : Blend(windowText, bar);
    const std::vector<PlacedButton> placed = PlacedButtons();
    QFont font = QGuiApplication::font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(text);
    const QRect area =
        TitleTextArea(placed, surface.width()).adjusted(TitlePadding, 0, -TitlePadding, 0);
    const QFontMetrics metrics(font);
    const QString title = metrics.elidedText(window()->title(), Qt::ElideRight, area.width());
    // Centred over the whole bar where that leaves the buttons clear, else from the left.
    QRect centred(0, 0, metrics.horizontalAdvance(title), TitleBarHeight);
    centred.moveCenter(QPoint(surface.center().x(), centred.center().y()));
    const bool fitsCentred = centred.left() >= area.left() && centred.right() <= area.right();
    painter.drawText(fitsCentred ? centred : area, Qt::AlignVCenter | Qt::AlignLeft, title);

    painter.setRenderHint(QPainter::Antialiasing);
    for (const PlacedButton& each : placed) {
        const bool isPressed = pressed_ == each.button;
        if (isPressed) {
            painter.fillRect(each.rect, each.button == TitleButton::Close
                                            ? PressedCloseColor
                                            : palette.color(group, QPalette::Highlight));
        }
        PaintButton(painter, each,
                    isPressed ? palette.color(group, QPalette::HighlightedText) : text);
    }
}

void FrameDecoration::PaintButton(QPainter& painter, const PlacedButton& placed,
                                  const QColor& glyph) const {
    QRectF box(0, 0, GlyphSize, GlyphSize);
    box.moveCenter(QRectF(placed.rect).center());
    painter.setPen(QPen(glyph, 1.5));
    painter.setBrush(Qt::NoBrush);
    switch (placed.button) {
    case TitleButton::Close:
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        break;
    case TitleButton::Minimize:
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        break;
    case TitleButton::Maximize:
        if (window()->windowStates().testFlag(Qt::WindowMaximized)) {
            // Restore: a frame in front of the corner of another.
            const qreal step = GlyphSize / 4.0;
            painter.drawRect(box.adjusted(0, step, -step, 0));
            painter.drawPolyline(QPolygonF{{box.left() + step, box.top() + step},
                                           {box.left() + step, box.top()},
                                           {box.right(), box.top()},
                                           {box.right(), box.bottom() - step},
                                           {box.right() - step, box.bottom() - step}});
        } else {
            painter.drawRect(box);
        }
        break;
    }
}

bool FrameDecoration::handleMouse(QtWaylandClient::QWaylandInputDevice* inputDevice,
                                  const QPointF& local, const QPointF& /*global*/,
                                  const Qt::MouseButtons buttons,
                                  const Qt::KeyboardModifiers /*modifiers*/) {
    // The title pressed and the pointer gone a drag's distance, wherever it is now: a move. Qt
    // starts one only for a press it has not seen, and the compositor keeps the release.
    if (titlePressedAt_ && buttons.testFlag(Qt::LeftButton) && IsDrag(local)) {
        titlePressedAt_.reset();
        setMouseButtons(buttons & ~Qt::LeftButton);
        startMove(inputDevice, buttons);
        setMouseButtons(buttons & ~Qt::LeftButton);
        return true;
    }
    if (!buttons.testFlag(Qt::LeftButton)) {
        titlePressedAt_.reset();
    }
    const FrameHit hit = HitAt(local);
    if (hit.kind == FrameHit::Kind::Content && !pressed_ && !titlePressedAt_) {
        setMouseButtons(buttons);
        return false;
    }
    // A resize hands the button to the compositor, which keeps its release.
    Qt::MouseButtons seen = buttons;
    if (isLeftClicked(buttons)) {
        switch (hit.kind) {
        case FrameHit::Kind::Button:
            Press(hit.button);
            break;
        case FrameHit::Kind::Title:
            if (IsDoubleClick(local)) {
                ToggleMaximized();
            } else {
                titlePressedAt_ = local;
            }
            break;
        case FrameHit::Kind::Edge:
            startResize(inputDevice, hit.edges, buttons);
            seen &= ~Qt::LeftButton;
            break;
        case FrameHit::Kind::Border:
        case FrameHit::Kind::Content:
            break;
        }
    } else if (isLeftReleased(buttons) && pressed_) {
        // A press let go outside its button does nothing, as on every desktop.
        const TitleButton button = *pressed_;
        Press(std::nullopt);
        if (hit.kind == FrameHit::Kind::Button && hit.button == button) {
            Activate(button);
        }
    } else if (isRightClicked(buttons) && hit.kind == FrameHit::Kind::Title) {
        showWindowMenu(inputDevice);
    }
    setMouseButtons(seen);
    return true;
}

bool FrameDecoration::handleTouch(QtWaylandClient::QWaylandInputDevice* inputDevice,
                                  const QPointF& local, const QPointF& /*global*/,
                                  const QEventPoint::State state,
                                  const Qt::KeyboardModifiers /*modifiers*/) {
    const FrameHit hit = HitAt(local);
    switch (state) {
    case QEventPoint::Pressed:
        // A finger is a left button the decoration never saw pressed before.
        setMouseButtons(Qt::NoButton);
        if (hit.kind == FrameHit::Kind::Button) {
            Press(hit.button);
        } else if (hit.kind == FrameHit::Kind::Title) {
            startMove(inputDevice, Qt::LeftButton);
        } else if (hit.kind == FrameHit::Kind::Edge) {
            startResize(inputDevice, hit.edges, Qt::LeftButton);
        }
        break;
    case QEventPoint::Released:
        if (pressed_) {
            const TitleButton button = *pressed_;
            Press(std::nullopt);
            if (hit.kind == FrameHit::Kind::Button && hit.button == button) {
                Activate(button);
            }
            return true;
        }
        break;
    default:
        break;
    }
    return hit.kind != FrameHit::Kind::Content;
}

bool FrameDecoration::IsDoubleClick(const QPointF& local) {
    const QStyleHints* const hints = QGuiApplication::styleHints();
    const bool isDouble =
        lastTitlePress_.isValid() &&
        lastTitlePress_.elapsed() < hints->mouseDoubleClickInterval() &&
        (local - lastTitlePressAt_).manhattanLength() <= hints->mouseDoubleClickDistance();
    if (isDouble) {
        // A third press starts over rather than making a second double click.
        lastTitlePress_.invalidate();
    } else {
        lastTitlePress_.start();
        lastTitlePressAt_ = local;
    }
    return isDouble;
}

bool FrameDecoration::IsDrag(const QPointF& local) const {
    return (local - *titlePressedAt_).manhattanLength() >=
           QGuiApplication::styleHints()->startDragDistance();
}

void FrameDecoration::Press(const std::optional<TitleButton> button) {
    if (pressed_ != button) {
        pressed_ = button;
        Repaint();
    }
}

// The window's own calls, queued: closing or minimising may take down the platform window, and
// with it this decoration, which must not happen while it handles an event.
void FrameDecoration::Activate(const TitleButton button) {
    QWindow* const target = window();
    switch (button) {
    case TitleButton::Close:
        QMetaObject::invokeMethod(
            target, [target] { target->close(); }, Qt::QueuedConnection);
        break;
    case TitleButton::Minimize:
        QMetaObject::invokeMethod(
            target, [target] { target->showMinimized(); }, Qt::QueuedConnection);
        break;
    case TitleButton::Maximize:
        ToggleMaximized();
        break;
    }
}

void FrameDecoration::ToggleMaximized() {
    QWindow* const target = window();
    if (!CanMaximize(target->flags(), target->minimumSize(), target->maximumSize())) {
        return;
    }
    QMetaObject::invokeMethod(
        target,
        [target] {
            if (target->windowStates().testFlag(Qt::WindowMaximized)) {
                target->showNormal();
            } else {
                target->showMaximized();
            }
        },
        Qt::QueuedConnection);
}

// The frame is drawn when the window's contents are next sent; a window of widgets sends them
// when a part of it is exposed, so a pixel of it is.
void FrameDecoration::Repaint() {
    update();
    if (window()->isExposed()) {
        // Posted events belong to Qt's event queue, which deletes them.
        QCoreApplication::postEvent(window(), new QExposeEvent(QRegion(0, 0, 1, 1)));
    }
}

} // namespace radixel::platform
