// The grid both views of a sheet stand on: columns as wide as their cells, a spanning cell
// widening only the last of its columns, a cell outside its block growing the grid, and what
// lies off the grid (a cell at a negative place, rules and arrows past its edges) left out.
#include "solution/sheet/sheetgrid.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace radixel::sheet {
namespace {

Cell At(int row, int column, std::string text, int span = 1, Align align = Align::Right) {
    return {row, column, span, {{std::move(text), Script::Normal}}, align, Tone::Normal};
}

// A character a unit, as the text view measures.
Grid CharacterGrid(const Block& block, GridSpacing spacing = {0, 1, 1}) {
    return LayOutGrid(
        block, [](const Cell& cell) { return static_cast<double>(cell.runs.front().text.size()); },
        spacing);
}

const GridCell& Placed(const Grid& grid, std::size_t index) {
    for (const GridCell& cell : grid.cells) {
        if (cell.index == index) {
            return cell;
        }
    }
    ADD_FAILURE() << "cell " << index << " not placed";
    return grid.cells.front();
}

TEST(SheetGridTest, ColumnsAreAsWideAsTheirCellsAndASpanWidensOnlyItsLastColumn) {
    struct Case {
        const char* name;
        GridSpacing spacing;
        std::vector<double> widths; // with a span of 10 characters over columns 0 and 1
    };
    // The span's 10 against 3 + 1 of its columns and the gap between them (1): 5 more. With a
    // padding of 2 a side and no gap, 14 against 7 + 5: 2 more.
    const Case cases[] = {{"characters", {0, 1, 1}, {3, 6, 2}},
                          {"padded pixels", {2, 0, 0}, {7, 7, 6}}};
    Block block;
    block.rows = 2;
    block.columns = 3;
    block.cells = {At(0, 0, "123"), At(0, 1, "4"), At(0, 2, "56"), At(1, 0, "0123456789", 2)};
    for (const Case& c : cases) {
        const Grid grid = CharacterGrid(block, c.spacing);
        EXPECT_EQ(grid.widths, c.widths) << c.name;
        const GridCell& span = Placed(grid, 3);
        EXPECT_EQ(span.first, 0) << c.name;
        EXPECT_EQ(span.last, 1) << c.name;
        EXPECT_DOUBLE_EQ(span.right - span.left, 10 + 2 * c.spacing.padding) << c.name;
        EXPECT_DOUBLE_EQ(span.textLeft, span.left + c.spacing.padding) << c.name;
    }
}

TEST(SheetGridTest, CellsAreAlignedInTheRoomOfTheirColumns) {
    Block block;
    block.rows = 4;
    block.columns = 1;
    block.cells = {At(0, 0, "12345"), At(1, 0, "1", 1, Align::Left),
                   At(2, 0, "1", 1, Align::Center), At(3, 0, "1", 1, Align::Right)};
    const Grid grid = CharacterGrid(block, {1, 0, 0});
    EXPECT_DOUBLE_EQ(Placed(grid, 1).textLeft, 1);
    EXPECT_DOUBLE_EQ(Placed(grid, 2).textLeft, 3);
    EXPECT_DOUBLE_EQ(Placed(grid, 3).textLeft, 5);
}

// Room for a rule only where one runs: between columns always (the gap), at the outer edges
// only along a rule.
TEST(SheetGridTest, EdgesLeaveRoomForTheirRules) {
    Block block;
    block.rows = 1;
    block.columns = 2;
    block.cells = {At(0, 0, "ab"), At(0, 1, "c")};
    EXPECT_EQ(CharacterGrid(block).edges, (std::vector<double>{0, 2, 4}));
    EXPECT_DOUBLE_EQ(CharacterGrid(block).width, 4);
    block.rules = {{Rule::Direction::Vertical, 0, 0, 0}, {Rule::Direction::Vertical, 2, 0, 0}};
    const Grid ruled = CharacterGrid(block);
    EXPECT_EQ(ruled.edges, (std::vector<double>{0, 3, 5}));
    EXPECT_EQ(ruled.lefts, (std::vector<double>{1, 4}));
    EXPECT_DOUBLE_EQ(ruled.width, 6);
}

// A builder's slip loses no number: the grid grows to a cell past its stated rows and columns.
// Only what has no place at all is left out, and rules are cut at the grown grid's edges.
TEST(SheetGridTest, CellOutsideItsBlockGrowsTheGridAndWhatIsOffItIsLeftOut) {
    Block block;
    block.rows = 1;
    block.columns = 1;
    block.cells = {At(0, 0, "1"), At(3, 2, "42"), At(-1, 0, "x"), At(0, -2, "y")};
    block.rules = {{Rule::Direction::Horizontal, 0, 0, 9},
                   {Rule::Direction::Horizontal, 9, 0, 0},
                   {Rule::Direction::Vertical, -1, 0, 0},
                   {Rule::Direction::Vertical, 3, -4, 7},
                   {Rule::Direction::Horizontal, 1, 5, 9}};
    block.arrows = {{0, 0, 3, 2}, {0, 0, 7, 7}, {-1, 0, 0, 0}, {3, 2, 3, 2}};
    const Grid grid = CharacterGrid(block);
    EXPECT_EQ(grid.rows, 4);
    EXPECT_EQ(grid.columns, 3);
    ASSERT_EQ(grid.cells.size(), 2U);
    EXPECT_EQ(Placed(grid, 1).row, 3);
    EXPECT_EQ(Placed(grid, 1).first, 2);
    EXPECT_GT(Placed(grid, 1).textLeft, Placed(grid, 0).textLeft);
    ASSERT_EQ(grid.rules.size(), 2U);
    EXPECT_EQ(grid.rules[0].to, 2);
    EXPECT_EQ(grid.rules[1].from, 0);
    EXPECT_EQ(grid.rules[1].to, 3);
    EXPECT_EQ(grid.ruleUnder, (std::vector<bool>{true, false, false, false}));
    ASSERT_EQ(grid.arrows.size(), 1U);
    EXPECT_EQ(grid.arrows[0].arrow.toRow, 3);
}

// Every arrow keeps to the margins: a bracket on the side where both its ends begin (or end)
// their rows, else around the grid from the end of one row to the beginning of another; each in
// lanes of its own.
TEST(SheetGridTest, ArrowsAreRoutedThroughTheMarginsInLanesOfTheirOwn) {
    // 5 : 2 as a ladder of two divisions, its last quotient on the row of the first remainder;
    // beside it a column of two digits read down on the left and a period back up on the right.
    Block block;
    block.rows = 4;
    block.columns = 4;
    block.cells = {At(0, 0, "5"), At(0, 1, "2"),  At(1, 0, "−4"), At(1, 1, "2"), At(1, 2, "2"),
                   At(2, 0, "1"), At(2, 1, "−2"), At(2, 2, "1"),  At(3, 1, "0"), At(3, 3, "7")};
    struct Case {
        const char* name;
        Arrow arrow;
        ArrowRoute route;
    };
    const Case cases[] = {
        {"last quotient to first remainder, one row", {2, 2, 2, 0}, ArrowRoute::Around},
        {"down the first column", {0, 0, 2, 0}, ArrowRoute::Left},
        {"up the last cells of rows", {3, 3, 1, 2}, ArrowRoute::Right},
        {"from inside a row: no clear way, the right margin", {2, 1, 0, 1}, ArrowRoute::Right},
    };
    for (const Case& c : cases) {
        block.arrows.push_back(c.arrow);
    }
    const Grid grid = CharacterGrid(block);
    ASSERT_EQ(grid.arrows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(grid.arrows[i].route, cases[i].route) << cases[i].name;
    }
    EXPECT_EQ(grid.arrows[0].leftLane, 0);
    EXPECT_EQ(grid.arrows[0].rightLane, 0);
    EXPECT_EQ(grid.arrows[0].lowLane, 0);
    EXPECT_EQ(grid.arrows[1].leftLane, 1);
    EXPECT_EQ(grid.arrows[2].rightLane, 1);
    EXPECT_EQ(grid.arrows[3].rightLane, 2);
    EXPECT_EQ(grid.leftLanes, 2);
    EXPECT_EQ(grid.rightLanes, 3);
    EXPECT_EQ(grid.lowLanes, 1);
}

TEST(SheetGridTest, BlockWithoutCellsHasNoGrid) {
    Block block;
    block.title = "Только текст";
    block.lines = {{{"строка", Script::Normal}}};
    EXPECT_TRUE(CharacterGrid(block).Empty());
    block.cells = {At(-1, -1, "x")};
    EXPECT_TRUE(CharacterGrid(block).Empty());
}

} // namespace
} // namespace radixel::sheet
