/*
 * Pins down how numbers are read and written, mostly through tables of rows run by parameterised
 * tests. Texts go through StrToFloat into exact mpq_class fractions and fractions go back through
 * FloatToStr, so the expected values never pass through binary floating point.
 * RoundToSignificantDigits is checked on its own, field by field, because those fields decide
 * which digits get written. For both readers a second suite holds the texts that must give an
 * empty optional.
 */
#include "engine/decimal.h"
#include "testing/rowname.h"

#include <gtest/gtest.h>

namespace radixel {
namespace {

using testing_names::RowName;
using testing_names::SeparatorSuffix;

struct ReadCase {
    const char16_t* text;
    char16_t separator;
    // mpq_class reads this fraction without reducing it, and equality compares numerator with
    // numerator and denominator with denominator. It therefore has to be in lowest terms: 12,75 is
    // 51/4, and 1275/100 would not match.
    const char* value;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << ToUtf8(c.text);
}

class StrToFloatTest : public testing::TestWithParam<ReadCase> {};

TEST_P(StrToFloatTest, ReadsExactly) {
    const ReadCase& c = GetParam();
    const std::optional<mpq_class> value = StrToFloat(c.text, c.separator);
    // A fatal check, because the next line reads the optional and an empty one has no value.
    ASSERT_TRUE(value) << ToUtf8(c.text);
    EXPECT_EQ(*value, mpq_class(c.value)) << ToUtf8(c.text);
}

// The separator may stand at either end: ",5" is 1/2, "5," is 5 and a lone separator is 0. Blanks
// around the number are skipped. An exponent in either letter case shifts the value, so 25e-2 is
// 25/100 = 1/4.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToFloatTest,
    testing::Values(ReadCase{u"12,75", u',', "51/4"}, ReadCase{u",5", u',', "1/2"},
                    ReadCase{u"5,", u',', "5"}, ReadCase{u",", u',', "0"},
                    ReadCase{u"0,1", u',', "1/10"}, ReadCase{u"  -2,5 ", u',', "-5/2"},
                    ReadCase{u"+7", u',', "7"}, ReadCase{u"1E3", u',', "1000"},
                    ReadCase{u"25e-2", u',', "1/4"}, ReadCase{u"1,5E+1", u',', "15"},
                    // A "." locale reads its own separator and the "," the fields produce.
                    ReadCase{u"1.5", u'.', "3/2"}, ReadCase{u"1,5", u'.', "3/2"},
                    ReadCase{u"00012", u',', "12"}),
    [](const testing::TestParamInfo<ReadCase>& row) {
        return RowName(row.param.text) + SeparatorSuffix(row.param.separator);
    });

class StrToFloatErrorTest : public testing::TestWithParam<const char16_t*> {};

TEST_P(StrToFloatErrorTest, Refuses) {
    EXPECT_FALSE(StrToFloat(GetParam(), u',')) << ToUtf8(GetParam());
}

// With a comma as separator the point is refused, though with a point the comma is accepted. An
// exponent may be at most 1000000 in size: 1E1000001 is one past that, and the last exponent does
// not even fit 64 bits.
INSTANTIATE_TEST_SUITE_P(Texts, StrToFloatErrorTest,
                         testing::Values(u"1,2,3", u"", u"  ", u"-", u"1.5", u"1E", u"E5", u"1e+",
                                         u"12a", u"1 2", u"1E1000001", u"1E-99999999999999999999"),
                         [](const testing::TestParamInfo<const char16_t*>& row) {
                             return RowName(row.param);
                         });

TEST(StrToFloat, LargestExponentIsStillRead) {
    const mpq_class value = StrToFloat(u"1E-1000000", u',').value();
    // 1E-1000000 is 1/10^1000000, whose denominator is a 1 and a million zeros, hence 1000001
    // digits.
    EXPECT_EQ(mpz_sizeinbase(value.get_den_mpz_t(), 10), 1'000'001U);
}

struct WriteCase {
    const char* value;
    char16_t separator;
    const char16_t* text;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.value;
}

class FloatToStrTest : public testing::TestWithParam<WriteCase> {};

TEST_P(FloatToStrTest, WritesFifteenSignificantDigits) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(FloatToStr(mpq_class(c.value), c.separator), Text(c.text)) << c.value;
}

// Plain notation has a limit on both sides: 999999999999999 is written out but 10^15 becomes 1E15,
// and 1/10000 stays 0,0001 while 9/100000 becomes 9E-5.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrTest,
    testing::Values(WriteCase{"5", u',', u"5"}, WriteCase{"0", u',', u"0"},
                    WriteCase{"21/2", u',', u"10,5"}, WriteCase{"3/2", u',', u"1,5"},
                    WriteCase{"5/3", u',', u"1,66666666666667"}, WriteCase{"1/10", u',', u"0,1"},
                    WriteCase{"1/16777216", u',', u"5,96046447753906E-8"},
                    WriteCase{"1000000000000000", u',', u"1E15"},
                    WriteCase{"999999999999999", u',', u"999999999999999"},
                    WriteCase{"1/10000", u',', u"0,0001"}, WriteCase{"9/100000", u',', u"9E-5"},
                    WriteCase{"100", u',', u"100"}, WriteCase{"9/8", u',', u"1,125"},
                    WriteCase{"2147483647", u',', u"2147483647"},
                    WriteCase{"-21/2", u',', u"-10,5"},
                    // The rounding reads the magnitude of a negative value in place.
                    WriteCase{"-5/3", u',', u"-1,66666666666667"},
                    WriteCase{"-9999999999999995", u',', u"-1E16"},
                    // Rounding on the sixteenth digit, which can carry into a new leading digit.
                    WriteCase{"9999999999999995", u',', u"1E16"},
                    WriteCase{"9999999999999994", u',', u"9,99999999999999E15"},
                    WriteCase{"99999999999999949/100", u',', u"999999999999999"},
                    WriteCase{"123456789012345678901234567890", u',', u"1,23456789012346E29"},
                    WriteCase{"1/3", u'.', u"0.333333333333333"}, WriteCase{"21/2", u'.', u"10.5"},
                    WriteCase{"12345/1000", u'.', u"12.345"}),
    [](const testing::TestParamInfo<WriteCase>& row) {
        // 21/2 is in the table under both separators, so the value alone would give two rows the
        // same name, which gtest does not allow.
        return RowName(row.param.value) + SeparatorSuffix(row.param.separator);
    });

// The rounding FloatToStr writes with, and the explanation tells step by step.
struct RoundingCase {
    const char* value;
    // The value is 0.leading times 10 to this power: 21/2 = 0.105 · 10^2 gives 2, and 1/16777216 =
    // 0.596… · 10^-7 gives -7.
    std::int64_t exponent;
    // The first fifteen digits before rounding, with trailing zeros kept.
    const char* leading;
    char deciding;
    // True only when nothing but zeros follows the fifteenth digit; the deciding digit alone
    // cannot tell.
    bool exact;
    bool roundedUp;
    // The digits after rounding, without trailing zeros, so 105000000000000 becomes 105.
    const char* digits;
    // Equals exponent unless rounding up carries through fifteen nines, as for 9999999999999995,
    // where 16 becomes 17.
    std::int64_t digitsExponent;
};

void PrintTo(const RoundingCase& c, std::ostream* os) {
    *os << c.value;
}

class RoundToSignificantDigitsTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(RoundToSignificantDigitsTest, KeepsFifteenDigitsAndSaysHowTheSixteenthDecided) {
    const RoundingCase& c = GetParam();
    const DecimalRounding r = RoundToSignificantDigits(mpq_class(c.value));
    EXPECT_EQ(r.exponent, c.exponent);
    EXPECT_EQ(r.leading, c.leading);
    EXPECT_EQ(r.deciding, c.deciding);
    EXPECT_EQ(r.exact, c.exact);
    EXPECT_EQ(r.roundedUp, c.roundedUp);
    EXPECT_EQ(r.digits, c.digits);
    EXPECT_EQ(r.digitsExponent, c.digitsExponent);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundToSignificantDigitsTest,
    testing::Values(
        RoundingCase{"21/2", 2, "105000000000000", '0', true, false, "105", 2},
        RoundingCase{"1000000000000000", 16, "100000000000000", '0', true, false, "1", 16},
        RoundingCase{"5/3", 1, "166666666666666", '6', false, true, "166666666666667", 1},
        RoundingCase{"1/16777216", -7, "596046447753906", '2', false, false, "596046447753906", -7},
        RoundingCase{"99999999999999949/100", 15, "999999999999999", '4', false, false,
                     "999999999999999", 15},
        // A sixteenth digit of 0 with more digits after it still loses something.
        RoundingCase{"100000000000000000001/100000000000000000000", 1, "100000000000000", '0',
                     false, false, "1", 1},
        // 99...9 rounded up carries into a new leading digit and moves the exponent.
        RoundingCase{"9999999999999995", 16, "999999999999999", '5', false, true, "1", 17},
        RoundingCase{"1234567890123456789", 19, "123456789012345", '6', false, true,
                     "123456789012346", 19}),
    [](const testing::TestParamInfo<RoundingCase>& row) { return RowName(row.param.value); });

struct IntCase {
    const char16_t* text;
    std::int32_t value;
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << ToUtf8(c.text);
}

class StrToIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, ReadsThe32BitRange) {
    // Comparing optionals lets a refused text fail as a mismatch, without reading an empty
    // optional.
    EXPECT_EQ(StrToInt(GetParam().text), std::optional(GetParam().value));
}

// The lowest value is written as a difference because 2147483648 does not fit a 32-bit int, so it
// cannot be an int literal to negate.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntTest,
    testing::Values(IntCase{u"16", 16}, IntCase{u"016", 16}, IntCase{u"-2", -2}, IntCase{u"+5", 5},
                    IntCase{u"2147483647", 2147483647}, IntCase{u"-2147483648", -2147483647 - 1}),
    [](const testing::TestParamInfo<IntCase>& row) { return RowName(row.param.text); });

class StrToIntErrorTest : public testing::TestWithParam<const char16_t*> {};

TEST_P(StrToIntErrorTest, Refuses) {
    EXPECT_FALSE(StrToInt(GetParam())) << ToUtf8(GetParam());
}

// Both ends of the range are passed by one. A leading blank is refused here, unlike in StrToFloat,
// and so is either separator.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntErrorTest,
                         testing::Values(u"", u"1,5", u"1.5", u"-", u"2147483648", u"-2147483649",
                                         u"99999999999999999999", u"1a", u" 1", u","),
                         [](const testing::TestParamInfo<const char16_t*>& row) {
                             return RowName(row.param);
                         });

// The window and the command line take the same separator for the same locale.
TEST(DecimalSeparatorOf, TakesALocalePointOfOneCodeUnitAndFallsBackToTheComma) {
    EXPECT_EQ(DecimalSeparatorOf(u"."), u'.');
    EXPECT_EQ(DecimalSeparatorOf(u","), u',');
    // A separator outside ASCII is kept too, since what counts is that it fills one UTF-16 unit.
    EXPECT_EQ(DecimalSeparatorOf(u"\u066B"), u'\u066B');
    EXPECT_EQ(DecimalSeparatorOf(u""), u',');
    EXPECT_EQ(DecimalSeparatorOf(u"\U0001D7CE"), u','); // two code units
}

} // namespace
} // namespace radixel
