#pragma once

#include "solution/sheet/sheet.h"

#include <QFont>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;
class QPalette;
class QColor;

// Draws a worked-solution sheet with QPainter, in two steps: the layout places every text, rule
// and arrow (a pure function of the sheet, the font and the scale, so tests can check the
// geometry), the paint step draws a layout in the colours of a palette.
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

struct PlacedArrow {
    QLineF shaft;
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
// is; grids are never broken. Cells out of their block's grid widen the
// grid instead of being lost. Superscripts and subscripts are set no smaller than
// `smallestScript` pixels at the layout's scale (paper keeps them readable).
Layout LayOut(const sheet::Sheet& sheet, const QFont& body, qreal scale, qreal lineWidth = 0,
              qreal smallestScript = 0);

// The colour a tone is drawn in: a palette role that reads on the palette's Base, the text
// colour where the role's contrast is too weak (some schemes give links the base's hue).
QColor ToneColour(sheet::Tone tone, const QPalette& palette);

// Paints the layout at the painter's origin on the palette's Base.
void Paint(QPainter& painter, const Layout& layout, const QPalette& palette);

// A monospace font for the sheet: the system's fixed font when its glyphs are all one width,
// else the first family that is. Judged by glyph advances: a font set may flag a monospace
// font as proportional (fontconfig lists Noto Sans Mono without a spacing value).
QFont MonospaceFont(int pixelSize);
// The sheet's body face at scale 1, on screen, in pictures and on paper.
QFont SheetBodyFont();
bool HasEvenAdvances(const QFont& font);

} // namespace radixel::sheetview
