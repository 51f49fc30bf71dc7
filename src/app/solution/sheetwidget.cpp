#include "app/solution/sheetwidget.h"

#include "app/solution/sheetaccessible.h"
#include "solution/sheet/sheetspoken.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace radixel {

namespace {

constexpr qreal kScreenDpi = 96;
// The focus frame's width at scale 1, and how much of the highlight a selected sheet wears.
constexpr qreal kFocusFrame = 2;
constexpr qreal kSelectionShade = 0.3;

QAbstractScrollArea* ScrollAreaAround(const QWidget& widget) {
    for (QWidget* parent = widget.parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) {
            return area;
        }
    }
    return nullptr;
}

} // namespace

SheetWidget::SheetWidget(QWidget* parent) : QWidget(parent) {
    static const bool exposed = [] {
        QAccessible::installFactory(SheetAccessibleFactory);
        return true;
    }();
    Q_UNUSED(exposed)
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Решение"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Relayout();
}

void SheetWidget::SetSheet(sheet::Sheet sheet, const QString& text) {
    sheet_ = std::move(sheet);
    text_ = text;
    hasSheet_ = true;
    selected_ = false;
    caret_ = 0;
    SetSpoken(QString::fromStdString(sheet::SpokenText(sheet_)));
    Relayout();
}

// The hint is a sheet of one muted line, drawn as the steps are.
void SheetWidget::SetHint(const QString& hint) {
    sheet::Block block;
    block.lines.push_back({{hint.toStdString(), sheet::Script::Normal}});
    sheet_ = sheet::Sheet{{std::move(block)}};
    text_ = hint;
    hasSheet_ = false;
    selected_ = false;
    caret_ = 0;
    SetSpoken(hint);
    Relayout();
}

void SheetWidget::SetSpoken(const QString& spoken) {
    const QString before = std::exchange(spoken_, spoken);
    if (QAccessible::isActive() && before != spoken_) {
        QAccessibleTextUpdateEvent changed(this, 0, before, spoken_);
        QAccessible::updateAccessibility(&changed);
    }
}

void SheetWidget::SetCaret(int offset) {
    const int clamped = std::clamp(offset, 0, int(spoken_.size()));
    if (clamped != caret_) {
        caret_ = clamped;
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent moved(this, caret_);
            QAccessible::updateAccessibility(&moved);
        }
    }
}

// To the start of the line so many lines on (back, when negative), stopping at the first and the
// last.
void SheetWidget::MoveCaretByLines(int lines) {
    qsizetype at = caret_;
    for (; lines > 0; --lines) {
        const qsizetype end = spoken_.indexOf(u'\n', at);
        if (end < 0 || end + 1 >= spoken_.size()) {
            break;
        }
        at = end + 1;
    }
    for (; lines < 0 && at > 0; ++lines) {
        at = spoken_.lastIndexOf(u'\n', at - 2) + 1;
    }
    SetCaret(int(at));
}

void SheetWidget::SelectAll() {
    if (!selected_) {
        selected_ = true;
        update();
        if (QAccessible::isActive()) {
            QAccessibleTextSelectionEvent selection(this, 0, int(spoken_.size()));
            QAccessible::updateAccessibility(&selection);
        }
    }
}

void SheetWidget::ClearSelection() {
    if (selected_) {
        selected_ = false;
        update();
        if (QAccessible::isActive()) {
            QAccessibleTextSelectionEvent selection(this, 0, 0);
            QAccessible::updateAccessibility(&selection);
        }
    }
}

void SheetWidget::SetLineWidth(int width) {
    if (width != lineWidth_) {
        lineWidth_ = width;
        Relayout();
    }
}

qreal SheetWidget::Scale() const {
    return logicalDpiY() / kScreenDpi;
}

sheetview::Layout SheetWidget::LayoutAt(qreal scale) const {
    // The lines keep their breaks at every scale: the width grows with the scale.
    sheetview::Layout layout =
        sheetview::LayOut(sheet_, sheetview::SheetBodyFont(), scale, lineWidth_ * scale / Scale());
    if (!hasSheet_) {
        for (sheetview::PlacedText& text : layout.texts) {
            text.tone = sheet::Tone::Muted;
        }
    }
    return layout;
}

void SheetWidget::Relayout() {
    layout_ = LayoutAt(Scale());
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize SheetWidget::sizeHint() const {
    return layout_.size.toSize();
}

void SheetWidget::paintEvent(QPaintEvent* event) {
    // A move to a screen of another resolution shows here first.
    if (!qFuzzyCompare(layout_.scale, Scale())) {
        Relayout();
    }
    QPainter painter(this);
    painter.setClipRect(event->rect());
    sheetview::Paint(painter, layout_, palette());
    if (selected_) {
        QColor shade = palette().color(QPalette::Highlight);
        shade.setAlphaF(static_cast<float>(kSelectionShade));
        painter.fillRect(rect(), shade);
    }
    // Around the part of the sheet in view, which is all the frame can show.
    if (hasFocus()) {
        const QRect shown = visibleRegion().boundingRect();
        const int width = std::max(1, qRound(kFocusFrame * Scale()));
        const QColor ink = palette().color(QPalette::Highlight);
        painter.fillRect(QRect(shown.topLeft(), QSize(shown.width(), width)), ink);
        painter.fillRect(
            QRect(shown.bottomLeft() - QPoint(0, width - 1), QSize(shown.width(), width)), ink);
        painter.fillRect(QRect(shown.topLeft(), QSize(width, shown.height())), ink);
        painter.fillRect(
            QRect(shown.topRight() - QPoint(width - 1, 0), QSize(width, shown.height())), ink);
    }
}

// Tab and Backtab go to the next control here rather than through the scroll area around,
// which would first bring the middle of the sheet into view.
bool SheetWidget::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            LeaveByTab(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))) {
            return true;
        }
    }
    return QWidget::event(event);
}

bool SheetWidget::LeaveByTab(bool forward) {
    for (QWidget* next = forward ? nextInFocusChain() : previousInFocusChain(); next != this;
         next = forward ? next->nextInFocusChain() : next->previousInFocusChain()) {
        if (next->window() == window() && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void SheetWidget::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    if (ShowEdge(*event)) {
        return;
    }
    // The view scrolls as the scroll area around has it; the reader's caret goes a line on.
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        MoveCaretByLines(event->key() == Qt::Key_Down ? 1 : -1);
    }
    QWidget::keyPressEvent(event);
}

// Home and End: the left and the right edge; with Ctrl, the top and the bottom.
bool SheetWidget::ShowEdge(const QKeyEvent& key) {
    QAbstractScrollArea* area = ScrollAreaAround(*this);
    const bool home = key.key() == Qt::Key_Home;
    if (area == nullptr || (!home && key.key() != Qt::Key_End)) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    QScrollBar* bar = nullptr;
    if (modifiers == Qt::NoModifier) {
        bar = area->horizontalScrollBar();
    } else if (modifiers == Qt::ControlModifier) {
        bar = area->verticalScrollBar();
    } else {
        return false;
    }
    bar->setValue(home ? bar->minimum() : bar->maximum());
    if (modifiers == Qt::ControlModifier) {
        MoveCaretByLines(home ? -int(spoken_.size()) : int(spoken_.size()));
    }
    return true;
}

void SheetWidget::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void SheetWidget::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

// Scrolled: the focus frame follows the part in view.
void SheetWidget::moveEvent(QMoveEvent* event) {
    if (hasFocus()) {
        update();
    }
    QWidget::moveEvent(event);
}

void SheetWidget::mousePressEvent(QMouseEvent* event) {
    ClearSelection();
    QWidget::mousePressEvent(event);
}

void SheetWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace radixel
