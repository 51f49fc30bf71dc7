#pragma once

#include "solution/sheet/sheet.h"

#include <QFont>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

// Where every text, rule and arrow of a sheet goes on a page of a given width: a pure function
// of the sheet, the font and the scale, so that tests can check the geometry and each target
// (the window, a picture, a page) lays the sheet out for its own width.
namespace radixel::sheetview {

// One piece of text, its left end on the baseline.
struct PlacedRun {
    QPointF origin;
    QString text;
    sheet::Script script = sheet::Script::Normal;
};

// A title, a cell or a line under the grid, with the box its runs cover.
struct PlacedText {
    enum class Kind { Title, Cell, Line };
    Kind kind = Kind::Line;
    int block = 0;
    int row = -1; // of a cell; -1 otherwise
    int column = -1;
    QRectF box;
    std::vector<PlacedRun> runs;
    sheet::Tone tone = sheet::Tone::Normal;
    bool bold = false; // titles and the answer
};

// A line through the margins around a grid, its head at the text it points at.
struct PlacedArrow {
    QPolygonF path;
    QPolygonF head;
};

struct Layout {
    QFont body; // the fonts at the layout's scale
    QFont script;
    qreal scale = 1;
    std::vector<PlacedText> texts;
    std::vector<QLineF> rules;
    std::vector<PlacedArrow> arrows;
    QSizeF size;
};

// Places the sheet for a body font given at scale 1 (a pixel size); a scale of 2 doubles every
// length. The lines under the grids are broken at spaces so that the sheet, margins included,
// is no wider than `lineWidth` (at the layout's scale; 0 for no limit) unless a grid or a word
// is; grids are never broken, and their geometry is the solution library's (sheetgrid.h), the
// text view's own. Superscripts and subscripts are set no smaller than `smallestScript` pixels
// at the layout's scale (paper keeps them readable).
Layout LayOut(const sheet::Sheet& sheet, const QFont& body, qreal scale, qreal lineWidth = 0,
              qreal smallestScript = 0);

// The font a run of a layout is drawn in.
QFont FontFor(const Layout& layout, sheet::Script script, bool bold);

} // namespace radixel::sheetview
