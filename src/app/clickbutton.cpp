#include "clickbutton.h"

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
            onClick_();
        }
        return true;
    }
    const bool outer = !std::exchange(inEvent_, true);
    // Clears the flag whether the base handler returns or throws.
    struct LeaveEvent {
        bool& flag;
        bool outer;
        ~LeaveEvent() {
            if (outer) {
                flag = false;
            }
        }
    };
    bool handled = false;
    {
        const LeaveEvent leave{inEvent_, outer};
        handled = QPushButton::event(event);
    }
    if (outer && std::exchange(clickDue_, false) && onClick_) {
        onClick_();
    }
    return handled;
}

} // namespace radixel
