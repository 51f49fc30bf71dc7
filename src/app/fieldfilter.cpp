#include "app/fieldfilter.h"

#include "platform/keyboardlayout.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <optional>
#include <utility>

namespace radixel {

namespace {

QString Filtered(const QString& text, const CharSet& allowed) {
    return QString::fromStdU16String(FilterText(text.toStdU16String(), allowed));
}

// The Cyrillic letters drawn as Latin ones of the alphabet (capitals A, B, C, E, small a, c, e):
// a number copied from Russian text may carry them, and pasted or dropped they are read as the
// letters they look like. Typed keys keep their own rule: there a Cyrillic letter names a key.
QString WithLatinLookAlikes(QString text) {
    static constexpr std::pair<char16_t, char16_t> kLookAlikes[] = {
        {u'\u0410', u'A'}, {u'\u0412', u'B'}, {u'\u0421', u'C'}, {u'\u0415', u'E'},
        {u'\u0430', u'a'}, {u'\u0441', u'c'}, {u'\u0435', u'e'}};
    for (QChar& unit : text) {
        for (const auto& [cyrillic, latin] : kLookAlikes) {
            if (unit == QChar(cyrillic)) {
                unit = QChar(latin);
            }
        }
    }
    return text;
}

// Keys that edit or move instead of typing; they reach the field as they are. Ctrl together
// with Alt is AltGr on Windows, which types.
bool IsCommand(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    if ((control || modifiers.testFlag(Qt::MetaModifier)) &&
        !(control && modifiers.testFlag(Qt::AltModifier))) {
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35;
    }
}

// The key event's text is one character; a letter of a script other than Latin (Cyrillic, Greek,
// ...) shows that the group active at this key press is not a Latin one, whatever group was
// locked or switched to before. A Latin layout's own letters, such as the "q" of AZERTY on the
// key of the US "A", are what the user typed and stay dropped.
std::optional<QChar> LetterOfAnotherScript(const QString& text) {
    if (text.size() != 1 || !text[0].isLetter() || text[0].script() == QChar::Script_Latin) {
        return std::nullopt;
    }
    return text[0];
}

// The standard menu's Paste: named in newer Qt versions, otherwise known by its caption.
QAction* PasteAction(const QMenu& menu) {
    if (auto* named = menu.findChild<QAction*>(QStringLiteral("edit-paste"))) {
        return named;
    }
    const QString caption = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions()) {
        if (action->text().section(u'\t', 0, 0) == caption) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

FieldFilter::FieldFilter(QLineEdit* field, const CharSet& allowed, KeyPositions keyPositions)
    : QObject(field), field_(field), allowed_(allowed), keyPositions_(keyPositions) {
    field_->installEventFilter(this);
}

void FieldFilter::InsertFiltered(const QString& text) {
    const QString admitted = Filtered(text, allowed_);
    if (!admitted.isEmpty()) {
        field_->insert(admitted);
    }
}

void FieldFilter::PasteFiltered(const QString& text) {
    InsertFiltered(WithLatinLookAlikes(text));
}

bool FieldFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return KeyPress(static_cast<const QKeyEvent&>(*event));
    case QEvent::InputMethod:
        return InputMethod(static_cast<const QInputMethodEvent&>(*event));
    case QEvent::Drop:
        return Drop(static_cast<QDropEvent&>(*event));
    case QEvent::ContextMenu:
        return ContextMenu(static_cast<const QContextMenuEvent&>(*event));
    case QEvent::MouseButtonRelease:
        return MiddleButtonPaste(static_cast<const QMouseEvent&>(*event));
    default:
        return false;
    }
}

bool FieldFilter::KeyPress(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Paste)) {
        PasteFiltered(QGuiApplication::clipboard()->text());
        return true;
    }
    const QString text = event.text();
    if (IsCommand(event) || text.isEmpty()) {
        return false;
    }
    QString admitted;
    for (const QChar unit : text) {
        const char16_t key = FilterKey(unit.unicode(), allowed_);
        if (key != kDroppedKey) {
            admitted.append(QChar(key));
        }
    }
    if (admitted == text) {
        return false; // the field types it itself, Backspace included
    }
    if (admitted.isEmpty()) {
        admitted = LetterAtPosition(event);
    }
    InsertFiltered(admitted);
    return true;
}

QString FieldFilter::LetterAtPosition(const QKeyEvent& event) const {
    if (keyPositions_ != KeyPositions::Read) {
        return {};
    }
    const std::optional<QChar> typed = LetterOfAnotherScript(event.text());
    if (!typed) {
        return {};
    }
    const std::optional<char16_t> atPosition =
        platform::LetterAtKeyPosition(event.nativeScanCode());
    if (!atPosition) {
        return {};
    }
    char16_t key = *atPosition;
    if (key >= u'A' && key <= u'F') {
        // The capital where the typed letter is one (Shift or Caps Lock); for scripts without
        // capitals, Shift decides.
        const bool capital = typed->isUpper() ||
                             (!typed->isLower() && event.modifiers().testFlag(Qt::ShiftModifier));
        key = capital ? key : static_cast<char16_t>(key - u'A' + u'a');
    }
    key = FilterKey(key, allowed_);
    return key == kDroppedKey ? QString() : QString(QChar(key));
}

bool FieldFilter::InputMethod(const QInputMethodEvent& event) {
    const QString commit = event.commitString();
    const QString admitted = Filtered(commit, allowed_);
    if (admitted == commit) {
        return false;
    }
    QInputMethodEvent replacement(event.preeditString(), event.attributes());
    replacement.setCommitString(admitted, event.replacementStart(), event.replacementLength());
    QCoreApplication::sendEvent(field_, &replacement);
    return true;
}

bool FieldFilter::Drop(QDropEvent& event) {
    const QMimeData* data = event.mimeData();
    if (data == nullptr || !data->hasText()) {
        return false;
    }
    const QString text = data->text();
    const QString admitted = Filtered(WithLatinLookAlikes(text), allowed_);
    if (admitted == text) {
        return false;
    }
    QMimeData filtered;
    filtered.setText(admitted);
    QDropEvent replacement(event.position(), event.possibleActions(), &filtered, event.buttons(),
                           event.modifiers());
    QCoreApplication::sendEvent(field_, &replacement);
    event.setDropAction(replacement.dropAction());
    event.setAccepted(replacement.isAccepted());
    return true;
}

bool FieldFilter::ContextMenu(const QContextMenuEvent& event) {
    QMenu* menu = field_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste goes through the rule like every other paste.
    if (QAction* paste = PasteAction(*menu)) {
        disconnect(paste, &QAction::triggered, field_, nullptr);
        connect(paste, &QAction::triggered, this,
                [this] { PasteFiltered(QGuiApplication::clipboard()->text()); });
    }
    if (menuExtension_) {
        menuExtension_(*menu);
    }
    menu->popup(event.globalPos());
    return true;
}

bool FieldFilter::MiddleButtonPaste(const QMouseEvent& event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event.button() != Qt::MiddleButton || !clipboard->supportsSelection() ||
        field_->isReadOnly()) {
        return false;
    }
    field_->deselect();
    PasteFiltered(clipboard->text(QClipboard::Selection));
    return true;
}

} // namespace radixel
