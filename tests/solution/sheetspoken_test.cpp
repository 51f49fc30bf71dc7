// The sheet in words, as a screen reader reads it: a division or a multiplication a line, no
// rule, arrow or box-drawing character, powers and bases said.
#include "explained.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheetspoken.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace radixel::sheet {
namespace {

std::string SpokenOf(const Text& from, const Text& to, const Text& number) {
    return SpokenText(BuildSheet(testing_explained::Explain(from, to, number).explanation));
}

bool HasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(SheetSpokenTest, StepsAreReadInWordsALine) {
    struct Case {
        const char16_t* from;
        const char16_t* to;
        const char16_t* number;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {u"10",
         u"2",
         u"25,375",
         {"25 делим на 2: частное 12, остаток 1", "12 делим на 2: частное 6, остаток 0",
          "3 делим на 2: частное 1, остаток 1", "0,375 умножаем на 2, получаем 0,75: цифра 0",
          "0,75 умножаем на 2, получаем 1,5: цифра 1"}},
        // Two divisions: the last quotient is the answer's first digit.
        {u"10",
         u"2",
         u"5",
         {"5 делим на 2: частное 2, остаток 1", "2 делим на 2: частное 1, остаток 0"}},
        // A remainder past 9 as the ladder names it.
        {u"10", u"16", u"255", {"255 делим на 16: частное 15 (F), остаток 15 (F)"}},
        {u"10", u"3", u"0,5", {"0,5 умножаем на 3, получаем 1,5: цифра 1"}},
    };
    for (const Case& c : cases) {
        const std::string spoken = SpokenOf(c.from, c.to, c.number);
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(HasLine(spoken, line)) << line << "\nin\n" << spoken;
        }
    }
}

TEST(SheetSpokenTest, PowersAndBasesAreSaid) {
    Block block;
    block.lines = {{{"1A,8", Script::Normal},
                    {"16", Script::Sub},
                    {" = 1·16", Script::Normal},
                    {"1", Script::Super},
                    {" + 8·16", Script::Normal},
                    {"−1", Script::Super}}};
    EXPECT_EQ(SpokenText({{block}}),
              "1A,8 по основанию 16 = 1·16 в степени 1 + 8·16 в степени −1\n");
}

// The step a wrong answer went wrong at, in brackets as the text view frames it.
TEST(SheetSpokenTest, MarkedCellIsBracketed) {
    Block block;
    block.rows = 2;
    block.columns = 2;
    block.cells = {{0, 0, 1, {{"1101", Script::Normal}}, Align::Left, Tone::Normal},
                   {1, 0, 1, {{"D", Script::Normal}}, Align::Left, Tone::Read}};
    block.cells[0].marked = true;
    EXPECT_EQ(SpokenText({{block}}), "[1101]\nD\n");
}

// Whatever the route, in every pair of bases: nothing drawn is spelt out.
TEST(SheetSpokenTest, NoRuleArrowOrBoxDrawingInAnySheet) {
    const std::vector<std::u16string> numbers = {u"0",      u"1",   u"7",         u"10",
                                                 u"123,45", u"0,1", u"1011,0101", u"777777,7"};
    for (int from = 2; from <= 16; ++from) {
        for (int to = 2; to <= 16; ++to) {
            for (const std::u16string& number : numbers) {
                const bool fits = std::all_of(number.begin(), number.end(), [&](char16_t c) {
                    return c == u',' || c - u'0' < from;
                });
                if (!fits) {
                    continue;
                }
                const std::string spoken = SpokenOf(FromAscii(std::to_string(from)),
                                                    FromAscii(std::to_string(to)), number);
                ASSERT_FALSE(spoken.empty());
                for (const std::string drawn :
                     {"─", "│", "┌", "┐", "└", "┘", "├", "┤", "┬", "┴", "┼", "←", "→"}) {
                    EXPECT_EQ(spoken.find(drawn), std::string::npos)
                        << drawn << " in " << ToUtf8(number) << " from " << from << " to " << to
                        << "\n"
                        << spoken;
                }
                EXPECT_EQ(spoken.find("\n\n"), std::string::npos) << spoken;
            }
        }
    }
}

} // namespace
} // namespace radixel::sheet
