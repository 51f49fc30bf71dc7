#pragma once

#include "engine/inputrules.h"

#include <QObject>
#include <functional>
#include <utility>

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMouseEvent;

namespace radixel {

// Applies a field's input rule, the key filter with the field's set (FilterKey), to every way
// typed text gets in: key presses, input-method commits, paste (keys, context menu, middle
// button) and drop. Editing commands pass untouched.
class FieldFilter : public QObject {
    Q_OBJECT

public:
    // Whether keys that type a letter of another script than Latin are read by their position
    // instead: as what they type on a US keyboard, the letters A to F and the separator.
    enum class KeyPositions { Ignored, Read };
    // Adds the field's own entries to its context menu, after the standard ones.
    using MenuExtension = std::function<void(QMenu& menu)>;

    FieldFilter(QLineEdit* field, const CharSet& allowed,
                KeyPositions keyPositions = KeyPositions::Ignored);

    // Inserts at the cursor what the rule admits of the text, replacing the selection.
    void InsertFiltered(const QString& text);
    // The same for a pasted text, whose Cyrillic letters shaped like A B C E a c e count as those.
    void PasteFiltered(const QString& text);
    void SetMenuExtension(MenuExtension extension) { menuExtension_ = std::move(extension); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPress(const QKeyEvent& event);
    bool InputMethod(const QInputMethodEvent& event);
    bool Drop(QDropEvent& event);
    bool ContextMenu(const QContextMenuEvent& event);
    bool MiddleButtonPaste(const QMouseEvent& event);
    QString LetterAtPosition(const QKeyEvent& event) const;

    QLineEdit* field_;
    const CharSet& allowed_;
    KeyPositions keyPositions_;
    MenuExtension menuExtension_;
};

} // namespace radixel
