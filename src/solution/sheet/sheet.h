#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A worked solution laid out as the classroom writes it: blocks of cells on a grid, with rules,
// arrows and marks. One model, two views: the window paints it (and saves or prints the
// painting), sheettext.h writes it as monospace text. Neither view computes anything; every
// number is put here by the builder, exactly.
namespace radixel::sheet {

// A piece of a cell's text. Powers are superscripts (16⁻¹), bases subscripts (26,5₁₀).
enum class Script { Normal, Super, Sub };

struct Run {
    std::string text; // UTF-8
    Script script = Script::Normal;
};

using Runs = std::vector<Run>;

enum class Align { Left, Center, Right };

// How a cell stands out: the digits that are read off (remainders, the integer parts of the
// products), the place where a period begins or comes back, the answer, a note in a lighter
// voice.
enum class Tone { Normal, Read, Period, Answer, Muted };

// A text on the grid. Rows and columns are counted from 0 at the top left of the block; a cell
// may span columns (a row that says how many rows were left out spans the whole block).
struct Cell {
    int row = 0;
    int column = 0;
    int columnSpan = 1;
    Runs runs;
    Align align = Align::Right;
    Tone tone = Tone::Normal;
    // The step a checked answer went wrong at: both views draw the cell boxed.
    bool marked = false;
};

// A straight line along the grid. A horizontal rule runs under row `at` from the left edge of
// column `from` to the right edge of column `to`; a vertical rule runs along the left edge of
// column `at` from the top of row `from` to the bottom of row `to`.
struct Rule {
    enum class Direction { Horizontal, Vertical };
    Direction direction = Direction::Horizontal;
    int at = 0;
    int from = 0;
    int to = 0;
};

// An arrow from the centre of one cell to the centre of another: the order in which digits are
// read, or where a repeating fraction comes back to.
struct Arrow {
    int fromRow = 0;
    int fromColumn = 0;
    int toRow = 0;
    int toColumn = 0;
};

// One step of the solution: a title, an optional grid and the lines of text under it (formulas,
// the answer of the step).
struct Block {
    std::string title; // UTF-8, may be empty
    int rows = 0;
    int columns = 0;
    std::vector<Cell> cells;
    std::vector<Rule> rules;
    std::vector<Arrow> arrows;
    std::vector<Runs> lines;
};

struct Sheet {
    std::vector<Block> blocks;
};

} // namespace radixel::sheet
