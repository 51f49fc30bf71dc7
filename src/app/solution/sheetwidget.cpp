#include "app/solution/sheetwidget.h"

#include <QAccessible>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

namespace radixel {

namespace {

constexpr qreal kScreenDpi = 96;

} // namespace

SheetWidget::SheetWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Решение"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Relayout();
}

void SheetWidget::SetSheet(sheet::Sheet sheet, const QString& text) {
    sheet_ = std::move(sheet);
    text_ = text;
    hasSheet_ = true;
    Relayout();
}

// The hint is a sheet of one muted line, drawn as the steps are.
void SheetWidget::SetHint(const QString& hint) {
    sheet::Block block;
    block.lines.push_back({{hint.toStdString(), sheet::Script::Normal}});
    sheet_ = sheet::Sheet{{std::move(block)}};
    text_ = hint;
    hasSheet_ = false;
    Relayout();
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
    setAccessibleDescription(text_);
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
}

void SheetWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace radixel
