/*
 * Checks two lookups behind the keyboard layout: which group of an XKB symbols name is the US
 * layout, and which letter sits at a physical key position. Both take plain values and need no
 * keyboard or display; the key codes tested depend on the platform.
 */
#include "platform/keyboardlayout.h"

#include <gtest/gtest.h>
#include <string>

namespace radixel::platform {
namespace {

struct GroupCase {
    std::string name;
    std::string symbols;
    // Counted from 0, while the name counts from 1: "us:2" is group 1, and "us" without a number
    // is group 0.
    std::optional<int> group;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.symbols;
}

class UsGroup : public testing::TestWithParam<GroupCase> {};

TEST_P(UsGroup, IsFoundInTheSymbolsName) {
    EXPECT_EQ(FindUsGroup(GetParam().symbols), GetParam().group);
}

// The layout name must match whole, so "usa" and "us_intl" do not count, while the variant in
// "us(intl):3" is allowed and gives 2. A part may also start after '|', and the number 9 gives no
// group.
INSTANTIATE_TEST_SUITE_P(
    SymbolsNames, UsGroup,
    testing::Values(GroupCase{"us_only", "pc+us+inet(evdev)", 0},
                    GroupCase{"ru_us", "pc+ru+us:2+inet(evdev)", 1},
                    GroupCase{"us_ru", "pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)", 0},
                    GroupCase{"us_variant", "pc+de+us(intl):3+inet(evdev)", 2},
                    GroupCase{"fourth_group", "pc+ru+ua:2+by:3+us:4", 3},
                    GroupCase{"override_merge", "pc+ru|us:2", 1},
                    GroupCase{"ru_only", "pc+ru+inet(evdev)", std::nullopt},
                    GroupCase{"similar_names", "pc+usa+rus:2+us_intl:3", std::nullopt},
                    GroupCase{"bad_group_number", "pc+ru+us:9", std::nullopt},
                    GroupCase{"empty", "", std::nullopt}),
    [](const testing::TestParamInfo<GroupCase>& row) { return row.param.name; });

struct PositionCase {
    std::uint32_t scanCode;
    std::optional<char16_t> letter;
};

TEST(LetterAtKeyPosition, ReadsTheUsLettersAToFAndTheSeparatorsByPosition) {
#ifdef _WIN32
    // The same positions have XKB codes 8 higher: A is 0x1E, or 30, here and 38 in the other
    // table.
    const PositionCase cases[] = {
        {0x1E, u'A'}, {0x30, u'B'}, {0x2E, u'C'}, {0x20, u'D'},         {0x12, u'E'},
        {0x21, u'F'}, {0x33, u','}, {0x34, u'.'}, {0x22, std::nullopt}, {0x35, std::nullopt}};
#else
    // XKB key codes: the positions of A, B, C, D, E, F, comma, full stop, then G, the digit 1 and
    // the slash.
    const PositionCase cases[] = {{38, u'A'},         {56, u'B'},        {54, u'C'},
                                  {40, u'D'},         {26, u'E'},        {41, u'F'},
                                  {59, u','},         {60, u'.'},        {42, std::nullopt},
                                  {10, std::nullopt}, {61, std::nullopt}};
#endif
    for (const PositionCase& c : cases) {
        EXPECT_EQ(LetterAtKeyPosition(c.scanCode), c.letter) << "scan code " << c.scanCode;
    }
}

} // namespace
} // namespace radixel::platform
