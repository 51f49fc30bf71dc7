/*
 * Presents the sheet widget to assistive tools as a read-only text. The adapter keeps no state of
 * its own: caret, selection and words are asked of the widget at each call, so they match what it
 * holds at that moment. Qt reaches the adapter through the factory and its text side through
 * interface_cast.
 */
#include "app/solution/sheetaccessible.h"

#include "app/solution/sheetwidget.h"

#include <QAccessibleWidget>
#include <algorithm>

namespace radixel {

namespace {

class SheetAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SheetAccessible(SheetWidget* sheet)
        : QAccessibleWidget(sheet, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // The cast matters: the text interface is a second base with its own address inside
            // the object, which a plain this passed as void* would miss.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The role given to the base class is that of an editable text, so this flag is what tells
        // a reader that it cannot be changed.
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        // An index other than 0, or a sheet not selected, gives the empty range 0 to 0.
        const bool selected = selectionIndex == 0 && Sheet().AllSelected();
        *startOffset = 0;
        *endOffset = selected ? characterCount() : 0;
    }
    int selectionCount() const override { return Sheet().AllSelected() ? 1 : 0; }
    // The sheet is selected as a whole or not at all, as Ctrl+A and Ctrl+C take it.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int /*selectionIndex*/) override { Sheet().ClearSelection(); }
    void setSelection(int /*selectionIndex*/, int startOffset, int endOffset) override {
        // Offsets only decide between all and nothing: 3 to 5 selects the whole sheet, 4 to 4
        // clears the selection.
        if (startOffset < endOffset) {
            Sheet().SelectAll();
        } else {
            Sheet().ClearSelection();
        }
    }

    int cursorPosition() const override { return Sheet().Caret(); }
    void setCursorPosition(int position) override { Sheet().SetCaret(position); }

    QString text(int startOffset, int endOffset) const override {
        // A negative length would make mid return the rest of the text, so a reversed range such
        // as 5 to 4 is held at 0 and gives an empty string.
        return Spoken().mid(startOffset, std::max(endOffset - startOffset, 0));
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Spoken() : QAccessibleWidget::text(kind);
    }
    int characterCount() const override { return static_cast<int>(Spoken().size()); }

    // The words stand for the drawing as a whole: no character has a place of its own in it.
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    // The constructor accepts only a SheetWidget, which is what makes this unchecked cast hold.
    SheetWidget& Sheet() const { return *static_cast<SheetWidget*>(widget()); }
    const QString& Spoken() const { return Sheet().Spoken(); }
};

} // namespace

QAccessibleInterface* SheetAccessibleFactory(const QString& className, QObject* object) {
    auto* sheet = qobject_cast<SheetWidget*>(object);
    // Null leaves the object to Qt's other factories.
    if (className != QLatin1String(SheetWidget::staticMetaObject.className()) || sheet == nullptr) {
        return nullptr;
    }
    return new SheetAccessible(sheet); // owned by Qt's accessibility cache
}

} // namespace radixel
