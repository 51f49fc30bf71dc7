#include "app/common/placement.h"

#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace radixel {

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
        // The frame is taken to be the owner's; the window's is not known before showing.
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        const QRect area = screen->availableGeometry().marginsRemoved(frame);
        placed.setSize(placed.size().boundedTo(area.size()).expandedTo(window.minimumSize()));
        placed.moveCenter(owner->mapToGlobal(owner->rect().center()));
        placed.moveLeft(std::clamp(placed.left(), area.left(),
                                   std::max(area.left(), area.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), area.top(),
                                  std::max(area.top(), area.bottom() - placed.height() + 1)));
    }
    window.setGeometry(placed);
}

} // namespace radixel
