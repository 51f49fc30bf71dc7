#pragma once

#include "solution/sheet/sheet.h"

#include <cstddef>
#include <functional>
#include <vector>

// The geometry of a block's grid, worked out once for every view of the sheet: how many rows
// and columns it has, how wide each column is, where each cell stands and which rules and
// arrows it keeps. A view supplies how wide a cell's text is in its own unit (characters of
// the text view, pixels of a font) and the room it leaves around columns and rules, so the
// text, the picture and the paper cannot disagree on the grid.
namespace radixel::sheet {

// How wide a cell's text is, in the view's unit.
using CellMeasure = std::function<double(const Cell&)>;

// The room a view leaves, in its unit.
struct GridSpacing {
    double padding = 0;  // on each side of a cell's text, inside its column
    double gap = 0;      // between two columns
    double ruleRoom = 0; // at an edge a vertical rule runs along, the grid's outer edges too
};

struct GridCell {
    std::size_t index = 0; // in the block's cells
    int row = 0;
    int first = 0; // the columns it spans
    int last = 0;
    double left = 0; // the room of its columns, from the first's left to the last's right
    double right = 0;
    double textLeft = 0; // its text, aligned in that room within the padding
    double textWidth = 0;
};

// How an arrow runs clear of every text of the grid, the same way in every view: in the margins
// around the grid, never across it. Each arrow has a lane of its own in each margin it uses,
// counted from the grid outwards.
enum class ArrowRoute {
    Left,   // both ends begin their rows: a bracket in the margin left of the grid
    Right,  // both ends end their rows (and any arrow that fits no other way): a bracket in the
            // margin right of the grid
    Around, // from the end of its row into the beginning of another: out to the right margin,
            // down beside the grid, back under it and up the left margin
};

struct GridArrow {
    Arrow arrow;
    ArrowRoute route = ArrowRoute::Right;
    int leftLane = -1; // of the margin left of the grid, of the right one, of the room under it
    int rightLane = -1;
    int lowLane = -1;
};

// A cell outside the rows and columns its block states is a slip of the block's writer, not a
// number to lose: the grid grows to take it, in both views alike. A cell at a negative place
// has no place on any grid and is left out; so are rules and arrows that lie off the grid,
// and rules are cut at its edges.
struct Grid {
    int rows = 0;
    int columns = 0;
    std::vector<double> edges;  // columns + 1: the line left of each column, where a vertical
                                // rule runs, and the one right of the last
    std::vector<double> lefts;  // columns: where a column's room begins
    std::vector<double> widths; // columns: its room, padding included
    double width = 0;           // the whole grid, its outer rule room included
    std::vector<GridCell> cells;
    std::vector<Rule> rules;
    std::vector<GridArrow> arrows; // between two different places of the grid
    int leftLanes = 0;             // how many lanes each margin needs
    int rightLanes = 0;
    int lowLanes = 0;
    std::vector<bool> ruleUnder; // rows: a horizontal rule runs under the row

    double Right(int column) const;
    bool Empty() const { return rows == 0 || columns == 0; }
};

Grid LayOutGrid(const Block& block, const CellMeasure& measure, const GridSpacing& spacing);

} // namespace radixel::sheet
