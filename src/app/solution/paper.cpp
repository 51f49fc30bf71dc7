/*
 * Gives paper its fixed colours and measures the left margin that a layout puts before its text.
 */
#include "app/solution/paper.h"

#include "app/solution/sheetlayout.h"

namespace radixel::sheetview {

QPalette PaperPalette() {
    QPalette palette(Qt::black, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Link, QColor(0x00, 0x4d, 0xa0));
    palette.setColor(QPalette::LinkVisited, QColor(0xa0, 0x1c, 0x3c));
    palette.setColor(QPalette::PlaceholderText, QColor(0x5a, 0x5a, 0x5a));
    return palette;
}

qreal LayoutInset(const QFont& body, qreal scale) {
    // The margin is read off a trial layout, so it follows the layout's own rule; the title must
    // not be empty, since an empty text is not placed.
    sheet::Block probe;
    probe.title = "0";
    const Layout layout = LayOut(sheet::Sheet{{probe}}, body, scale);
    return layout.texts.empty() ? 0 : layout.texts.front().box.left();
}

} // namespace radixel::sheetview
