// The text view's arrows, on sheets the builder makes and on a column written out: the ladder's
// arrow ends at the first remainder, whatever the number of divisions from two on, and the
// column's reading and period marks keep to margins of their own.
#include "engine/radix.h"
#include "explained.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace radixel::sheet {
namespace {

// The first step with a grid: the ladder, after the task's lines.
const Block& FirstGrid(const Sheet& sheet) {
    for (const Block& block : sheet.blocks) {
        if (!block.cells.empty()) {
            return block;
        }
    }
    ADD_FAILURE() << "no block with cells";
    return sheet.blocks.front();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Every integer part that takes a division or more, in every base: one arrow head, on the line of
// the first remainder (the third row, under two rule lines), pointing at it: "→" right before
// it, or "←" right after it when nothing else stands on its row.
TEST(SheetTextTest, LadderArrowEndsAtTheFirstRemainder) {
    const std::string digits = "0123456789ABCDEF";
    constexpr std::size_t kFirstRemainderLine = 5; // after the title
    for (int to = 2; to <= 16; ++to) {
        if (to == 10) {
            continue; // the number is written already
        }
        for (int number = to; number <= 300; number += number < 40 ? 1 : 7) {
            const Text source = FromAscii(std::to_string(number));
            const Sheet sheet =
                BuildSheet(testing_explained::Explain(u"10", FromAscii(std::to_string(to)), source)
                               .explanation);
            ASSERT_FALSE(sheet.blocks.empty());
            const std::string ladder = RenderText(Sheet{{FirstGrid(sheet)}});
            const std::vector<std::string> lines = Lines(ladder);
            // A digit past 9 is named by its value and its letter, as the builder writes it.
            const int digit = number % to;
            const std::string letter(1, digits[static_cast<std::size_t>(digit)]);
            const std::string remainder =
                digit < 10 ? letter : std::to_string(digit) + " (" + letter + ")";
            std::vector<std::size_t> heads;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                for (const std::string_view head : {"→", "←"}) {
                    if (lines[i].find(head) != std::string::npos) {
                        heads.push_back(i);
                    }
                }
            }
            ASSERT_EQ(heads, std::vector<std::size_t>{kFirstRemainderLine})
                << number << " to base " << to << "\n"
                << ladder;
            const std::string& line = lines[kFirstRemainderLine];
            EXPECT_TRUE(line.find("→" + remainder + " ") != std::string::npos ||
                        line.find(" " + remainder + " ←─") != std::string::npos)
                << number << " to base " << to << "\n"
                << ladder;
        }
    }
}

Cell At(int row, int column, std::string text, Align align = Align::Right) {
    return {row, column, 1, {{std::move(text), Script::Normal}}, align, Tone::Normal};
}

// 0,(2) in base 3 from 0,2·3: the digits read down the left of the rule, the period back up on
// the right; before, both took lanes of the right margin and met in one junction.
TEST(SheetTextTest, ColumnReadingAndPeriodMarksStayApart) {
    Block column;
    column.rows = 5;
    column.columns = 2;
    column.cells = {At(0, 0, "0,"), At(0, 1, "2", Align::Left), At(1, 1, "× 3"),
                    At(2, 0, "0"),  At(2, 1, "6", Align::Left), At(3, 1, "× 3"),
                    At(4, 0, "1"),  At(4, 1, "8", Align::Left)};
    column.rules = {{Rule::Direction::Vertical, 1, 0, 4},
                    {Rule::Direction::Horizontal, 1, 1, 1},
                    {Rule::Direction::Horizontal, 3, 1, 1}};
    column.arrows = {{4, 1, 2, 1}, {2, 0, 4, 0}};
    EXPECT_EQ(RenderText({{column}}), "  0,│2\n"
                                      "    │× 3\n"
                                      "    ├───\n"
                                      "┌──0│6 ←──┐\n"
                                      "│   │× 3  │\n"
                                      "│   ├───  │\n"
                                      "└─→1│8 ───┘\n");
}

// The ladder's arrow with no room beside its rows goes around: out of the last quotient's row to
// the right, under the ladder and up the left margin.
TEST(SheetTextTest, LadderArrowGoesAroundTheLadder) {
    const Sheet sheet = BuildSheet(testing_explained::Explain(u"10", u"2", u"5").explanation);
    const std::vector<std::string> lines = Lines(RenderText(Sheet{{FirstGrid(sheet)}}));
    ASSERT_GE(lines.size(), 8U);
    EXPECT_EQ(lines[1], "   5│2");
    EXPECT_EQ(lines[5], "┌─→1 −2│1 ─┐");
    EXPECT_EQ(lines[8], "└──────────┘");
}

} // namespace
} // namespace radixel::sheet
