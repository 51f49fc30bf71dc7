#include "app/clickbutton.h"

#include "app/application.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace radixel {

namespace {

// Carries a click made outside event handling (a direct click() call) into event handling.
const QEvent::Type kDeferredClick = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

ClickButton::ClickButton(QWidget* parent) : QPushButton(parent) {
    // The slot only takes note; the handler runs once the event that clicked has been handled.
    connect(this, &QAbstractButton::clicked, this, &ClickButton::NoteClick);
}

void ClickButton::SetOnClick(std::function<void()> onClick) {
    onClick_ = std::move(onClick);
}

void ClickButton::NoteClick() {
    clickDue_ = true;
    if (!inEvent_) {
        QCoreApplication::postEvent(this, new QEvent(kDeferredClick));
    }
}

bool ClickButton::event(QEvent* event) {
    if (event->type() == kDeferredClick) {
        if (std::exchange(clickDue_, false) && onClick_) {
            RadixelApplication::Dispatch(onClick_);
        }
        return true;
    }
    // Clicks noted while the outermost event is handled run once it is done.
    const bool outer = !std::exchange(inEvent_, true);
    const bool handled = QPushButton::event(event);
    if (outer) {
        inEvent_ = false;
    }
    if (outer && std::exchange(clickDue_, false) && onClick_) {
        RadixelApplication::Dispatch(onClick_);
    }
    return handled;
}

} // namespace radixel
