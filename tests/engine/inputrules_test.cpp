/*
 * Pins down how typed and pasted characters are admitted and how a finished number and its base
 * are judged. Rows of key cases go through FilterKey once per key set, and FilterText is checked
 * on whole strings. Neither filter is given a base, so both can let through a digit too large for
 * the chosen one; CheckNumber, run over its own table, compares digits with the base. The accepted
 * range of bases is tested last, separately from any text.
 */
#include "engine/inputrules.h"
#include "testing/rowname.h"

#include <gtest/gtest.h>

namespace radixel {
namespace {

using testing_names::RowName;

struct KeyCase {
    const char* name;
    char16_t key;
    char16_t baseField;   // what a base field inserts
    char16_t numberField; // what the number and result fields insert
};

// Without it GoogleTest prints the row's bytes, padding included, which nothing initialises.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class FilterKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(FilterKeyTest, AdmitsOnlyItsSet) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(FilterKey(c.key, BaseKeys()), c.baseField);
    EXPECT_EQ(FilterKey(c.key, NumberKeys()), c.numberField);
}

// FilterKey returns this value in place of a key it refuses.
constexpr char16_t kDrop = kDroppedKey;

// Only the hex letter rows, "A" and "f", expect different results from the two sets. A dot comes
// out as a comma in both. The name of each row becomes part of a GoogleTest test name, so it must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, FilterKeyTest,
    testing::Values(KeyCase{"digit0", u'0', u'0', u'0'}, KeyCase{"digit9", u'9', u'9', u'9'},
                    KeyCase{"upperA", u'A', kDrop, u'A'}, KeyCase{"lowerF", u'f', kDrop, u'f'},
                    KeyCase{"upperG", u'G', kDrop, kDrop}, KeyCase{"lowerZ", u'z', kDrop, kDrop},
                    KeyCase{"dot", u'.', u',', u','}, KeyCase{"comma", u',', u',', u','},
                    KeyCase{"backspace", kBackspace, kBackspace, kBackspace},
                    KeyCase{"tab", u'\t', kDrop, kDrop}, KeyCase{"enter", u'\r', kDrop, kDrop},
                    KeyCase{"escape", 27, kDrop, kDrop}, KeyCase{"delete", 127, kDrop, kDrop},
                    KeyCase{"minus", u'-', kDrop, kDrop}, KeyCase{"blank", u' ', kDrop, kDrop},
                    KeyCase{"latin1", 0xC0, kDrop, kDrop},
                    KeyCase{"cyrillicA", u'\u0410', kDrop, kDrop},
                    // 0x141 has the low byte of "A": no wrap into the 8-bit sets.
                    KeyCase{"wideWithLowByteOfA", 0x141, kDrop, kDrop},
                    KeyCase{"wideWithLowByteOfDigit", 0x130, kDrop, kDrop}),
    [](const testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

TEST(FilterText, KeepsAdmittedCharactersAndTurnsDotsIntoCommas) {
    // The blanks, the tab, the Cyrillic letter and "g" go, while "ff" keeps its case.
    EXPECT_EQ(FilterText(u"12.5 ff\tЖg", NumberKeys()), u"12,5ff");
    // Inside a text a backspace is dropped and erases nothing, so the "1" before it stays; as a
    // single key it passes the filter.
    EXPECT_EQ(FilterText(u"1\b6.", BaseKeys()), u"16,");
    EXPECT_EQ(FilterText(u"abc", BaseKeys()), u"");
}

struct NumberCase {
    const char16_t* text;
    int base;
    bool admitted;
};

// A char16_t string can't be streamed as text into a narrow stream, hence the conversion.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << ToUtf8(c.text) << " base " << c.base;
}

class CheckNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(CheckNumberTest, AdmitsDigitsBelowTheBase) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(CheckNumber(c.text, static_cast<Base>(c.base)), c.admitted)
        << ToUtf8(c.text) << " in base " << c.base;
}

// The edge is digit value against base: "a" is 10 and passes in base 11, "B" is 11 and fails.
// Empty text and repeated commas pass, but a dot fails, as only the filters turn it into a comma.
// The last two rows have the low bytes of "A" and "0".
INSTANTIATE_TEST_SUITE_P(Texts, CheckNumberTest,
                         testing::Values(NumberCase{u"1A", 16, true}, NumberCase{u"1A", 10, false},
                                         NumberCase{u"ff", 16, true}, NumberCase{u"1,0,1", 2, true},
                                         NumberCase{u"2", 2, false}, NumberCase{u"", 5, true},
                                         NumberCase{u"10", 2, true}, NumberCase{u"9", 9, false},
                                         NumberCase{u"8", 9, true}, NumberCase{u"B", 11, false},
                                         NumberCase{u"a", 11, true}, NumberCase{u"E", 15, true},
                                         NumberCase{u"F", 15, false}, NumberCase{u"1.5", 10, false},
                                         NumberCase{u"G", 16, false}, NumberCase{u"-1", 10, false},
                                         NumberCase{u" 1", 10, false},
                                         NumberCase{u"\u0141", 16, false},
                                         NumberCase{u"\u0130", 10, false}),
                         [](const testing::TestParamInfo<NumberCase>& row) {
                             // The base keeps the names unique, since "1A" appears with both 16
                             // and 10.
                             return RowName(row.param.text) + "_base" +
                                    std::to_string(row.param.base);
                         });

TEST(BaseRange, AcceptsTwoToSixteen) {
    for (const std::int64_t accepted : {2, 10, 16}) {
        EXPECT_TRUE(IsBaseAccepted(accepted)) << accepted;
    }
    // 258 is 256 + 2, so it would pass as 2 if it were cut to eight bits before the range check.
    for (const std::int64_t rejected : {0, 1, 17, 258, -2}) {
        EXPECT_FALSE(IsBaseAccepted(rejected)) << rejected;
    }
}

} // namespace
} // namespace radixel
