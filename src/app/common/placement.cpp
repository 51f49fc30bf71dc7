#include "app/common/placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace radixel {

namespace {

// The owner's frame, taken to be the window's too: its frame is not known before showing.
QMargins FrameOf(const QWidget& owner) {
    const QRect outer = owner.frameGeometry();
    const QRect inner = owner.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

int Clamped(int value, int low, int high) {
    return std::clamp(value, low, std::max(low, high));
}

enum class Side { Right, Left, Below, Above };

// The part of the screen on one side of the owner, a small gap away from it.
QRect RoomOn(Side side, const QRect& owner, const QRect& area) {
    constexpr int kGap = 8;
    switch (side) {
    case Side::Right:
        return QRect(QPoint(owner.right() + 1 + kGap, area.top()), area.bottomRight());
    case Side::Left:
        return QRect(area.topLeft(), QPoint(owner.left() - 1 - kGap, area.bottom()));
    case Side::Below:
        return QRect(QPoint(area.left(), owner.bottom() + 1 + kGap), area.bottomRight());
    case Side::Above:
        break;
    }
    return QRect(area.topLeft(), QPoint(area.right(), owner.top() - 1 - kGap));
}

// The window's outer bounds in the room, against the owner's side and level with it.
QRect PlaceIn(Side side, const QRect& room, const QRect& owner, const QSize& size) {
    QRect placed(QPoint(), size);
    const bool across = side == Side::Right || side == Side::Left;
    if (across) {
        placed.moveLeft(side == Side::Right ? room.left() : room.right() - size.width() + 1);
        placed.moveTop(Clamped(owner.top(), room.top(), room.bottom() - size.height() + 1));
    } else {
        placed.moveTop(side == Side::Below ? room.top() : room.bottom() - size.height() + 1);
        placed.moveLeft(Clamped(owner.left(), room.left(), room.right() - size.width() + 1));
    }
    return placed;
}

} // namespace

// Both windows are taken to wear the same frame, so centring the client areas centres their
// outer bounds too; Qt's own dialog placement mixes the owner's frame position with the
// dialog's client size and ends up half a title bar too high.
void CentreOverOwner(QWidget& window) {
    const QWidget* parent = window.parentWidget();
    const QWidget* owner = parent != nullptr ? parent->window() : nullptr;
    if (owner == nullptr) {
        return;
    }
    QRect placed(QPoint(), window.size());
    placed.moveCenter(owner->mapToGlobal(owner->rect().center()));
    if (const QScreen* screen = owner->screen(); screen != nullptr) {
        const QRect area = screen->availableGeometry().marginsRemoved(FrameOf(*owner));
        placed.setSize(placed.size().boundedTo(area.size()).expandedTo(window.minimumSize()));
        placed.moveCenter(owner->mapToGlobal(owner->rect().center()));
        placed.moveLeft(Clamped(placed.left(), area.left(), area.right() - placed.width() + 1));
        placed.moveTop(Clamped(placed.top(), area.top(), area.bottom() - placed.height() + 1));
    }
    window.setGeometry(placed);
}

bool SystemPlacesWindows() {
    return QGuiApplication::platformName().startsWith(u"wayland");
}

void PlaceBesideOwner(QWidget& window) {
    const QWidget* parent = window.parentWidget();
    const QWidget* owner = parent != nullptr ? parent->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : nullptr;
    if (screen == nullptr) {
        return;
    }
    // The window's own frame once the window manager has drawn it (a resizable window may
    // wear a thicker one than its owner); until then the owner's.
    const bool framed = window.isVisible() && window.frameGeometry() != window.geometry();
    const QMargins frame = FrameOf(framed ? window : *owner);
    const QRect area = screen->availableGeometry();
    QSize wanted = window.size().grownBy(frame);
    const QSize least = window.minimumSize().grownBy(frame);
    if (SystemPlacesWindows()) {
        // Where the owner is, only the compositor knows. A window that fits beside an owner in
        // the screen's middle, and below the owner's height from the top, leaves room for it
        // beside the owner wherever that is.
        constexpr int kGap = 8;
        const QSize ownerOuter = owner->frameGeometry().size();
        const QSize room((area.width() - ownerOuter.width()) / 2 - kGap,
                         area.height() - ownerOuter.height());
        window.resize(
            wanted.boundedTo(room).expandedTo(least).boundedTo(area.size()).shrunkBy(frame));
        return;
    }
    const QRect ownerOuter = owner->frameGeometry();
    const auto areaOf = [](const QSize& size) {
        return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
    };
    // The side where the window keeps most of its size; the first of equals.
    std::optional<QRect> best;
    Side roomiest = Side::Right;
    qint64 mostRoom = -1;
    for (const Side side : {Side::Right, Side::Left, Side::Below, Side::Above}) {
        const QRect room = RoomOn(side, ownerOuter, area);
        if (room.width() >= least.width() && room.height() >= least.height()) {
            const QRect placed = PlaceIn(side, room, ownerOuter, wanted.boundedTo(room.size()));
            if (!best || areaOf(placed.size()) > areaOf(best->size())) {
                best = placed;
            }
        }
        if (areaOf(room.size()) > mostRoom) {
            mostRoom = areaOf(room.size());
            roomiest = side;
        }
    }
    if (best) {
        window.setGeometry(best->marginsRemoved(frame));
        return;
    }
    // No side has room: against the screen's edge on the roomiest side, over part of the owner.
    const QSize size = wanted.boundedTo(area.size()).expandedTo(least);
    QRect placed = PlaceIn(roomiest, RoomOn(roomiest, ownerOuter, area), ownerOuter, size);
    placed.moveLeft(Clamped(placed.left(), area.left(), area.right() - size.width() + 1));
    placed.moveTop(Clamped(placed.top(), area.top(), area.bottom() - size.height() + 1));
    window.setGeometry(placed.marginsRemoved(frame));
}

} // namespace radixel
