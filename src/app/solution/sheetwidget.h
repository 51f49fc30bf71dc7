#pragma once

#include "app/solution/sheetpainter.h"
#include "solution/sheet/sheet.h"

#include <QString>
#include <QWidget>

namespace radixel {

// Shows a worked-solution sheet at the screen's scale, as large as the sheet (a scroll area
// around it shows the rest), or a hint while there is none. Its plain text is its accessible
// description, what a screen reader reads of the drawing.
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
    // The sheet shown, for targets that lay it out anew (paper).
    const sheet::Sheet& Shown() const { return sheet_; }
    // The layout on screen, and the same sheet at another scale (for pictures and paper).
    const sheetview::Layout& ScreenLayout() const { return layout_; }
    sheetview::Layout LayoutAt(qreal scale) const;
    // Logical pixels per pixel of a 96 dpi screen.
    qreal Scale() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Relayout();

    sheet::Sheet sheet_;
    QString text_;
    bool hasSheet_ = false;
    int lineWidth_ = 0;
    sheetview::Layout layout_;
};

} // namespace radixel
