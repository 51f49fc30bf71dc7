/*
 * Polls a window through a chain of single-shot timers, each look handing the callback and the
 * remaining count to the next.
 */
#include "app/common/framewait.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace radixel {

namespace {

// The first look is immediate, so 49 delays of 20 ms follow, about 980 ms.
constexpr int kFrameChecks = 50;
constexpr int kFrameCheckDelayMs = 20;

void LookForFrame(const QPointer<QWidget>& window, std::function<void()> framed, int checksLeft) {
    if (window.isNull()) {
        return;
    }
    if (window->frameGeometry() != window->geometry()) {
        framed();
        return;
    }
    if (checksLeft > 0) {
        // With the window as context, its destruction cancels the pending look.
        QTimer::singleShot(kFrameCheckDelayMs, window.data(),
                           [window, framed = std::move(framed), checksLeft]() mutable {
                               LookForFrame(window, std::move(framed), checksLeft - 1);
                           });
    }
}

} // namespace

void WhenFramed(QWidget& window, std::function<void()> framed) {
    LookForFrame(QPointer<QWidget>(&window), std::move(framed), kFrameChecks - 1);
}

} // namespace radixel
