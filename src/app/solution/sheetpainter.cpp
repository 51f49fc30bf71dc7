/*
 * Draws a finished layout in layers: background, rules, arrows, marks, then texts, so that text
 * lies over the frames around it. Positions come from the layout and colours from the palette;
 * line widths grow with the layout's scale.
 */
#include "app/solution/sheetpainter.h"

#include <QPainter>
#include <QPalette>

namespace radixel::sheetview {

void Paint(QPainter& painter, const Layout& layout, const QPalette& palette) {
    // Paired with the restore at the end: the caller gets back its own pen, brush, font and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(), layout.size), palette.color(QPalette::Base));

    const QColor ink = palette.color(QPalette::Text);
    painter.setPen(QPen(ink, layout.scale));
    for (const QLineF& rule : layout.rules) {
        painter.drawLine(rule);
    }
    const QColor arrowInk = ToneColour(sheet::Tone::Read, palette);
    painter.setPen(QPen(arrowInk, layout.scale));
    // Fills the arrow heads; a polyline ignores the brush, so the shafts stay plain lines.
    painter.setBrush(arrowInk);
    for (const PlacedArrow& arrow : layout.arrows) {
        painter.drawPolyline(arrow.path);
        painter.drawPolygon(arrow.head);
    }

    // The marked step: a frame in the selection's colour, which every scheme sets apart.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.color(QPalette::Highlight), 1.5 * layout.scale));
    for (const QRectF& mark : layout.marks) {
        painter.drawRoundedRect(mark, 3 * layout.scale, 3 * layout.scale);
    }

    // A long sheet in a small window: only what shows is drawn.
    const QRectF shown = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    for (const PlacedText& text : layout.texts) {
        // An empty rectangle means no clip to test against, so nothing is skipped. The test relies
        // on each box covering its runs.
        if (!shown.isEmpty() && !shown.intersects(text.box)) {
            continue;
        }
        painter.setPen(ToneColour(text.tone, palette));
        for (const PlacedRun& run : text.runs) {
            // Set for each run, as a superscript or subscript within one text has its own font.
            painter.setFont(FontFor(layout, text, run.script));
            painter.drawText(run.origin, run.text);
        }
    }
    painter.restore();
}

} // namespace radixel::sheetview
