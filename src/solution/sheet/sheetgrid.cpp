/*
 * Turns a block's cells, rules and arrows into grid geometry: column widths, edge and cell
 * positions, and margin lanes for arrows. LayOutGrid runs the steps in a fixed order, and they all
 * fill the same Grid. The size comes first, because rules and arrows are checked against it. The
 * kept rules then set the room at the column edges, and the widths follow from that. Cells are
 * placed from the finished widths, and arrows are routed last, because routing looks at the placed
 * cells.
 */
#include "solution/sheet/sheetgrid.h"

#include <algorithm>

namespace radixel::sheet {

namespace {

bool Placed(const Cell& cell) {
    return cell.row >= 0 && cell.column >= 0;
}

// A span of zero or less counts as one column, so a cell's last column is never left of its first.
int SpanOf(const Cell& cell) {
    return std::max(cell.columnSpan, 1);
}

// The stated size, grown to every cell that has a place.
void CountRowsAndColumns(const Block& block, Grid& grid) {
    grid.rows = std::max(block.rows, 0);
    grid.columns = std::max(block.columns, 0);
    for (const Cell& cell : block.cells) {
        if (Placed(cell)) {
            // A block that states 2 rows but has a cell in row 4 gets 5 rows, since rows count
            // from 0.
            grid.rows = std::max(grid.rows, cell.row + 1);
            grid.columns = std::max(grid.columns, cell.column + SpanOf(cell));
        }
    }
}

// The rules cut at the grid's edges; those that miss it are dropped.
void KeepRules(const Block& block, Grid& grid) {
    grid.ruleUnder.assign(static_cast<std::size_t>(grid.rows), false);
    for (Rule rule : block.rules) {
        const bool horizontal = rule.direction == Rule::Direction::Horizontal;
        // A horizontal rule's place is the row it runs under, so it stops at rows - 1. A vertical
        // rule's place is a column edge, and there is one more edge than columns, so the value
        // columns itself is valid.
        const int atLimit = horizontal ? grid.rows - 1 : grid.columns;
        const int alongLimit = horizontal ? grid.columns - 1 : grid.rows - 1;
        rule.from = std::max(rule.from, 0);
        rule.to = std::min(rule.to, alongLimit);
        // Cutting can turn a range inside out: in a grid of 3 columns a horizontal rule from 4 to
        // 6 becomes 4 to 2 and is dropped. The rules that stay have places later steps can use as
        // indexes unchecked.
        if (rule.at < 0 || rule.at > atLimit || rule.from > rule.to) {
            continue;
        }
        if (horizontal) {
            grid.ruleUnder[static_cast<std::size_t>(rule.at)] = true;
        }
        grid.rules.push_back(rule);
    }
}

void KeepArrows(const Block& block, Grid& grid) {
    const auto onGrid = [&](int row, int column) {
        return row >= 0 && row < grid.rows && column >= 0 && column < grid.columns;
    };
    for (const Arrow& arrow : block.arrows) {
        const bool sameCell = arrow.fromRow == arrow.toRow && arrow.fromColumn == arrow.toColumn;
        if (onGrid(arrow.fromRow, arrow.fromColumn) && onGrid(arrow.toRow, arrow.toColumn) &&
            !sameCell) {
            // Route and lanes keep their defaults here; RouteArrows sets them once the cells are
            // placed.
            grid.arrows.push_back({arrow});
        }
    }
}

// Whether no cell of the row stands left (or right) of the place: a line from the place to the
// margin on that side, along the row, crosses no text.
bool Outermost(const Block& block, const Grid& grid, int row, int column, bool left) {
    // An empty place stands for itself alone; a place inside a spanning cell takes the whole span,
    // so the cell is not compared with its own columns.
    int first = column;
    int last = column;
    for (const GridCell& cell : grid.cells) {
        if (cell.row == row && cell.first <= column && column <= cell.last) {
            first = cell.first;
            last = cell.last;
        }
    }
    return std::none_of(grid.cells.begin(), grid.cells.end(), [&](const GridCell& cell) {
        const bool empty = block.cells[cell.index].runs.empty();
        return cell.row == row && !empty && (left ? cell.first < first : cell.last > last);
    });
}

void RouteArrows(const Block& block, Grid& grid) {
    for (GridArrow& routed : grid.arrows) {
        const Arrow& arrow = routed.arrow;
        const auto outermost = [&](int row, int column, bool left) {
            return Outermost(block, grid, row, column, left);
        };
        // Left is tried first, so it wins when both ends are alone in their rows and either side
        // would do.
        if (outermost(arrow.fromRow, arrow.fromColumn, true) &&
            outermost(arrow.toRow, arrow.toColumn, true)) {
            routed.route = ArrowRoute::Left;
            // The count before the increase is the arrow's lane: the first arrow gets lane 0, and
            // the final count is the number of lanes the margin needs.
            routed.leftLane = grid.leftLanes++;
        } else if (outermost(arrow.fromRow, arrow.fromColumn, false) &&
                   !outermost(arrow.toRow, arrow.toColumn, false) &&
                   outermost(arrow.toRow, arrow.toColumn, true)) {
            routed.route = ArrowRoute::Around;
            routed.leftLane = grid.leftLanes++;
            routed.rightLane = grid.rightLanes++;
            routed.lowLane = grid.lowLanes++;
        } else {
            // This is also the fallback for arrows that fit neither case above, so here the line
            // along the row may cross text.
            routed.route = ArrowRoute::Right;
            routed.rightLane = grid.rightLanes++;
        }
    }
}

// The room at each column edge: a gap between columns, room for a rule where one runs.
std::vector<double> EdgeRoom(const Grid& grid, const GridSpacing& spacing) {
    std::vector<double> room(static_cast<std::size_t>(grid.columns) + 1, 0);
    // The loop skips the first and last edge: the grid's outer edges get room only from a vertical
    // rule.
    for (std::size_t edge = 1; edge + 1 < room.size(); ++edge) {
        room[edge] = spacing.gap;
    }
    for (const Rule& rule : grid.rules) {
        if (rule.direction == Rule::Direction::Vertical) {
            auto& at = room[static_cast<std::size_t>(rule.at)];
            // The larger of the two is taken, not their sum, so a rule between columns shares the
            // gap. Several rules on one edge take no more room than one.
            at = std::max(at, spacing.ruleRoom);
        }
    }
    return room;
}

// Each column as wide as its widest one-column cell; a spanning cell too wide for its columns
// then widens the last of them, in the order the cells come.
void MeasureColumns(const Block& block, const std::vector<double>& texts,
                    const std::vector<double>& room, const GridSpacing& spacing, Grid& grid) {
    grid.widths.assign(static_cast<std::size_t>(grid.columns), 2 * spacing.padding);
    for (std::size_t i = 0; i < block.cells.size(); ++i) {
        const Cell& cell = block.cells[i];
        if (Placed(cell) && SpanOf(cell) == 1) {
            auto& width = grid.widths[static_cast<std::size_t>(cell.column)];
            width = std::max(width, texts[i] + 2 * spacing.padding);
        }
    }
    // Spanning cells need a second pass, because the missing width is known only once every
    // one-column cell has been counted.
    for (std::size_t i = 0; i < block.cells.size(); ++i) {
        const Cell& cell = block.cells[i];
        if (!Placed(cell) || SpanOf(cell) == 1) {
            continue;
        }
        const auto first = static_cast<std::size_t>(cell.column);
        const std::size_t last = first + static_cast<std::size_t>(SpanOf(cell)) - 1;
        double spanned = 0;
        for (std::size_t c = first; c <= last; ++c) {
            // The room before the first column lies outside the cell and is not counted. With no
            // padding, columns of 3 and 4 and a gap of 1 give 8; a text of 10 then widens the last
            // column by 2, to 6.
            spanned += grid.widths[c] + (c > first ? room[c] : 0);
        }
        grid.widths[last] += std::max(0.0, texts[i] + 2 * spacing.padding - spanned);
    }
    double x = 0;
    for (std::size_t c = 0; c < grid.widths.size(); ++c) {
        // The edge is noted before its room is added and the column's left after it. Widths 3 and
        // 6 with a gap of 1 and no outer rules give edges 0, 3, 10, lefts 0, 4 and a total width
        // of 10.
        grid.edges.push_back(x);
        x += room[c];
        grid.lefts.push_back(x);
        x += grid.widths[c];
    }
    grid.edges.push_back(x);
    grid.width = x + room.back();
}

void PlaceCells(const Block& block, const std::vector<double>& texts, const GridSpacing& spacing,
                Grid& grid) {
    for (std::size_t i = 0; i < block.cells.size(); ++i) {
        const Cell& cell = block.cells[i];
        if (!Placed(cell)) {
            continue;
        }
        GridCell placed;
        // The index points into block.cells and can differ from the position in grid.cells, since
        // cells without a place are skipped.
        placed.index = i;
        placed.row = cell.row;
        placed.first = cell.column;
        placed.last = cell.column + SpanOf(cell) - 1;
        placed.left = grid.lefts[static_cast<std::size_t>(placed.first)];
        placed.right = grid.Right(placed.last);
        placed.textWidth = texts[i];
        // Spare width beside the text, held at zero or more so that alignment never moves the text
        // left of its padding.
        const double room =
            std::max(0.0, placed.right - placed.left - 2 * spacing.padding - texts[i]);
        placed.textLeft = placed.left + spacing.padding;
        if (cell.align == Align::Right) {
            placed.textLeft += room;
        } else if (cell.align == Align::Center) {
            placed.textLeft += room / 2;
        }
        grid.cells.push_back(placed);
    }
}

} // namespace

double Grid::Right(int column) const {
    const auto c = static_cast<std::size_t>(column);
    return lefts[c] + widths[c];
}

Grid LayOutGrid(const Block& block, const CellMeasure& measure, const GridSpacing& spacing) {
    Grid grid;
    CountRowsAndColumns(block, grid);
    if (grid.Empty()) {
        // A grid lacking either rows or columns comes back with both at zero, even if the block
        // states 3 rows and no columns.
        return Grid{};
    }
    KeepRules(block, grid);
    KeepArrows(block, grid);
    std::vector<double> texts;
    texts.reserve(block.cells.size());
    for (const Cell& cell : block.cells) {
        // A cell without a place still gets an entry, so texts and block.cells share the same
        // indexes.
        texts.push_back(Placed(cell) ? measure(cell) : 0);
    }
    MeasureColumns(block, texts, EdgeRoom(grid, spacing), spacing, grid);
    PlaceCells(block, texts, spacing, grid);
    RouteArrows(block, grid);
    return grid;
}

} // namespace radixel::sheet
