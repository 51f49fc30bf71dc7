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
    bool bold = false;  // titles and the answer
    bool prose = false; // set in the prose face (titles and lines), else in the figures'
};

// A line through the margins around a grid, its head at the text it points at.
struct PlacedArrow {
    QPolygonF path;
    QPolygonF head;
};

// A sheet's faces: its grids in one whose digits line up, its titles and lines in a text face.
struct SheetFonts {
    QFont figures;
    QFont prose;
};

struct Layout {
    QFont body;   // the figures' face and its scripts at the layout's scale, each of a concrete
    QFont script; // family (what a picture or a file names)
    QFont prose;
    QFont proseScript;
    qreal scale = 1;
    std::vector<PlacedText> texts;
    std::vector<QLineF> rules;
    std::vector<PlacedArrow> arrows;
    // The cells of the step a checked answer went wrong at, each box a frame round its text.
    std::vector<QRectF> marks;
    QSizeF size;
};

// Places the sheet for its faces given at scale 1 (pixel sizes); a scale of 2 doubles every
// length. Given one font, the grids are set in it and the prose in the sheet's prose face of
// its size (sheetfonts.h). The lines under the grids are broken at spaces so that the sheet,
// margins included, is no wider than `lineWidth` (at the layout's scale; 0 for no limit) unless a
// grid or a word is; grids are never broken, and their geometry is the solution library's
// (sheetgrid.h), the text view's own. Superscripts and subscripts are set no smaller than
// `smallestScript` pixels at the layout's scale (paper keeps them readable).
Layout LayOut(const sheet::Sheet& sheet, const SheetFonts& fonts, qreal scale, qreal lineWidth = 0,
              qreal smallestScript = 0);
Layout LayOut(const sheet::Sheet& sheet, const QFont& figures, qreal scale, qreal lineWidth = 0,
              qreal smallestScript = 0);

// The font a run of a placed text is drawn in.
QFont FontFor(const Layout& layout, const PlacedText& text, sheet::Script script);

} // namespace radixel::sheetview
