#pragma once

#include <QEvent>
#include <QKeyEvent>

namespace radixel {

// Return, or Enter on the keypad, pressed with no modifier: the key that presses a dialog's
// default button, and the focused button on the platform the windows come from.
inline bool IsEnterKey(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

} // namespace radixel
