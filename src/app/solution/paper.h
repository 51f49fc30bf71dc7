#pragma once

#include <QFont>
#include <QPalette>

// What pictures and pages of a sheet share: the resolution they are made at, paper's margins
// and colours.
namespace radixel::sheetview {

// Pictures and pages are made at this many dots per inch times their scale.
inline constexpr qreal kScreenDpi = 96;
// The saved PDF's and the printer's margins.
inline constexpr qreal kPaperMarginMm = 15;

// Black on white, whatever the screen's colour scheme: the colours of paper.
QPalette PaperPalette();

// The layout's own margin on the left: the text of paper starts at the page's margin instead.
qreal LayoutInset(const QFont& body, qreal scale);

} // namespace radixel::sheetview
