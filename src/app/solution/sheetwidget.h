#pragma once

#include "app/solution/sheetpainter.h"
#include "solution/sheet/sheet.h"

#include <QString>
#include <QWidget>

namespace radixel {

// Shows a worked-solution sheet at the screen's scale, as large as the sheet (a scroll area
// around it shows the rest), or a hint while there is none. A screen reader reads it as a text
// in words (sheetaccessible.h). With the focus it wears a frame; Home and End show its left and
// right edge, Ctrl+Home and Ctrl+End its top and bottom, Ctrl+A selects it whole, and Tab
// leaves it without moving the view.
class SheetWidget : public QWidget {
    Q_OBJECT

public:
    explicit SheetWidget(QWidget* parent = nullptr);

    void SetSheet(sheet::Sheet sheet, const QString& text);
    void SetHint(const QString& hint);
    // The width the lines of prose are broken to fit, in logical pixels; 0 for none.
    void SetLineWidth(int width);

    bool HasSheet() const { return hasSheet_; }
    const QString& Text() const { return text_; }
    // The sheet in words, a step a line, as a screen reader reads it.
    const QString& Spoken() const { return spoken_; }
    bool AllSelected() const { return selected_; }
    // Where a screen reader reads in the words: the start of a line, moved a line at a time by
    // Up and Down (which scroll the view too), to the first and the last by Ctrl+Home and
    // Ctrl+End.
    int Caret() const { return caret_; }
    void SetCaret(int offset);
    void SelectAll();
    void ClearSelection();
    // The sheet shown, for targets that lay it out anew (paper).
    const sheet::Sheet& Shown() const { return sheet_; }
    // The layout on screen, and the same sheet at another scale (for pictures and paper).
    const sheetview::Layout& ScreenLayout() const { return layout_; }
    sheetview::Layout LayoutAt(qreal scale) const;
    // Logical pixels per pixel of a 96 dpi screen.
    qreal Scale() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Relayout();
    void SetSpoken(const QString& spoken);
    bool ShowEdge(const QKeyEvent& key);
    void MoveCaretByLines(int lines);
    bool LeaveByTab(bool forward);

    sheet::Sheet sheet_;
    QString text_;
    QString spoken_;
    bool hasSheet_ = false;
    bool selected_ = false;
    int caret_ = 0;
    int lineWidth_ = 0;
    sheetview::Layout layout_;
};

} // namespace radixel
