#include "engine/decimal.h"
#include "engine/inputrules.h"
#include "engine/radix.h"
#include "testing/rowname.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace radixel {
namespace {

using testing_names::RowName;

struct ReadCase {
    const char* text;
    int base;
    const char* value; // exact, as GMP writes a rational
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.text << " base " << c.base;
}

class ConvertToDecTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ConvertToDecTest, ReadsExactValue) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(ConvertToDec(FromAscii(c.text), static_cast<Base>(c.base)), mpq_class(c.value))
        << c.text << " in base " << c.base;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertToDecTest,
    testing::Values(ReadCase{"101", 2, "5"}, ReadCase{"FF", 16, "255"}, ReadCase{"ff", 16, "255"},
                    ReadCase{"A,8", 16, "21/2"}, ReadCase{"1,1", 2, "3/2"},
                    ReadCase{"C,C", 16, "51/4"}, ReadCase{",1", 2, "1/2"}, ReadCase{"5,", 10, "5"},
                    ReadCase{",", 7, "0"}, ReadCase{"", 7, "0"},
                    // Digits are not compared with the base, and a second "," is a zero digit.
                    ReadCase{"FF", 2, "45"}, ReadCase{"1,0,1", 2, "9/8"},
                    ReadCase{"1G1", 16, "257"}, ReadCase{"7FFFFFFF", 16, "2147483647"},
                    // No 32-bit wrapping.
                    ReadCase{"80000000", 16, "2147483648"},
                    ReadCase{"FFFFFFFFFFFFFFFFFFFF", 16, "1208925819614629174706175"},
                    ReadCase{"41,C92", 14, "19861/343"}),
    [](const testing::TestParamInfo<ReadCase>& row) {
        return RowName(row.param.text) + "_base" + std::to_string(row.param.base);
    });

struct WriteCase {
    const char* value;
    int base;
    const char* text;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.value << " base " << c.base;
}

class ConvertFromDecTest : public testing::TestWithParam<WriteCase> {};

TEST_P(ConvertFromDecTest, WritesDigits) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(ToUtf8(ConvertFromDec(static_cast<Base>(c.base), mpq_class(c.value))), c.text)
        << c.value << " in base " << c.base;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ConvertFromDecTest,
    testing::Values(WriteCase{"255", 2, "11111111"}, WriteCase{"255", 16, "FF"},
                    WriteCase{"16", 16, "10"}, WriteCase{"100", 7, "202"},
                    WriteCase{"51/4", 2, "1100,11"}, WriteCase{"51/4", 8, "14,6"},
                    // Six digits at most, cut off rather than rounded; zeros stay.
                    WriteCase{"31/10", 2, "11,000110"}, WriteCase{"53/10", 16, "5,4CCCCC"},
                    WriteCase{"5/2", 3, "2,111111"}, WriteCase{"1/1024", 2, "0,000000"},
                    // A zero integer part is written as "0".
                    WriteCase{"0", 2, "0"}, WriteCase{"1/2", 2, "0,1"},
                    WriteCase{"-1/2", 2, "-0,1"}, WriteCase{"-255", 16, "-FF"},
                    // The writer stops once the rest is at or below 10^-8.
                    WriteCase{"1/100000000", 2, "0,"}, WriteCase{"100000001/100000000", 10, "1,"},
                    WriteCase{"100000011/100000000", 10, "1,000000"},
                    WriteCase{"4294967295", 2, "11111111111111111111111111111111"},
                    WriteCase{"3/2", 12, "1,6"}, WriteCase{"7/2", 12, "3,6"}),
    [](const testing::TestParamInfo<WriteCase>& row) {
        return RowName(row.param.value) + "_base" + std::to_string(row.param.base);
    });

TEST(SplitNumber, CutsAtTheFirstComma) {
    const auto split = [](TextView text) {
        const NumberParts parts = SplitNumber(text);
        return ToUtf8(parts.integer) + "|" + ToUtf8(parts.fraction);
    };
    EXPECT_EQ(split(u"A,8"), "A|8");
    EXPECT_EQ(split(u",5"), "|5");
    EXPECT_EQ(split(u"5,"), "5|");
    EXPECT_EQ(split(u"1,0,1"), "1|0,1");
    EXPECT_EQ(split(u"FF"), "FF|");
    EXPECT_EQ(split(u""), "|");
}

TEST(SplitValue, GivesTheSignTheTruncatedIntegerAndTheRemainder) {
    struct Row {
        const char* value;
        bool negative;
        int integer;
        int remainder;
    };
    for (const Row row : {Row{"-7/2", true, 3, 1}, Row{"5", false, 5, 0}, Row{"-1/3", true, 0, 1},
                          Row{"0", false, 0, 0}, Row{"51/4", false, 12, 3}}) {
        const ValueParts parts = SplitValue(mpq_class(row.value));
        EXPECT_EQ(parts.negative, row.negative) << row.value;
        EXPECT_EQ(parts.integer, row.integer) << row.value;
        EXPECT_EQ(parts.remainder, row.remainder) << row.value;
    }
}

// A denominator that is a power of two is split by a shift: long numerators of either sign over
// 2, 2^64 and 2^120, against the truncating division; and denominators next to those powers.
TEST(SplitValue, SplitsOverAPowerOfTwoAsTheDivisionDoes) {
    std::mt19937 random(1202);
    mpz_class numerator = 1;
    // 32 bits a turn: unsigned long, what gmpxx adds without a conversion, has 32 on Windows.
    for (int part = 0; part < 80; ++part) {
        numerator = (numerator << 32) + static_cast<unsigned long>(random());
    }
    for (const unsigned twos : {1U, 63U, 64U, 65U, 120U}) {
        const mpz_class power = mpz_class(1) << twos;
        for (const mpz_class& den : {power, mpz_class(power + 1), mpz_class(power * 3)}) {
            for (const mpz_class& num :
                 {numerator, mpz_class(-numerator), mpz_class(den + 1), mpz_class(-(den - 1))}) {
                mpq_class value(num, den);
                value.canonicalize();
                mpz_class integer;
                mpz_class remainder;
                mpz_tdiv_qr(integer.get_mpz_t(), remainder.get_mpz_t(), value.get_num_mpz_t(),
                            value.get_den_mpz_t());
                const ValueParts parts = SplitValue(value);
                EXPECT_EQ(parts.negative, sgn(value) < 0);
                EXPECT_EQ(parts.integer, abs(integer)) << twos;
                EXPECT_EQ(parts.remainder, abs(remainder)) << twos;
            }
        }
    }
}

TEST(NextFractionDigit, TakesTheIntegerPartOfTheProduct) {
    mpz_class remainder = 3;
    EXPECT_EQ(NextFractionDigit(remainder, 4, 16), 12);
    EXPECT_EQ(remainder, 0);
    remainder = 1;
    EXPECT_EQ(NextFractionDigit(remainder, 10, 2), 0);
    EXPECT_EQ(remainder, 2);
    // 19 decimal fraction digits: the product leaves the word.
    std::uint64_t word = 9'999'999'999'999'999'999U;
    EXPECT_EQ(NextFractionDigit(word, 10'000'000'000'000'000'000U, 16), 15);
    EXPECT_EQ(word, 9'999'999'999'999'999'984U);
}

// The writer's fraction loop on its own: the digits, why it stops and what it leaves.
struct LoopCase {
    const char* name;
    const char* remainder;
    const char* denominator;
    int base;
    const char* digits;
    FractionStop stop;
    const char* left;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class FractionDigitLoopTest : public testing::TestWithParam<LoopCase> {};

TEST_P(FractionDigitLoopTest, StopsLikeTheWriter) {
    const LoopCase& c = GetParam();
    const mpz_class denominator(c.denominator);
    FractionDigitLoop loop(mpz_class(c.remainder), denominator, static_cast<Base>(c.base));
    std::string digits;
    while (!loop.Done()) {
        digits.push_back(DigitChar(loop.Next()));
    }
    EXPECT_EQ(digits, c.digits);
    EXPECT_EQ(loop.Written(), static_cast<int>(digits.size()));
    EXPECT_EQ(loop.Stop(), c.stop);
    mpq_class left(loop.Remainder(), loop.Denominator());
    left.canonicalize();
    EXPECT_EQ(left, mpq_class(c.left));
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, FractionDigitLoopTest,
    testing::Values(
        LoopCase{"3over4_base8", "3", "4", 8, "6", FractionStop::NothingLeft, "0"},
        LoopCase{"1over10_base2", "1", "10", 2, "000110", FractionStop::DigitLimit, "2/5"},
        LoopCase{"2pow_minus24_base2", "1", "16777216", 2, "000000", FractionStop::DigitLimit,
                 "1/262144"},
        // At or below 10^-8 from the start: no digit at all.
        LoopCase{"1over10pow8_base10", "1", "100000000", 10, "", FractionStop::Threshold,
                 "1/100000000"},
        LoopCase{"2pow_minus28_base2", "1", "268435456", 2, "", FractionStop::Threshold,
                 "1/268435456"},
        LoopCase{"half_and_a_bit_base2", "500000001", "1000000000", 2, "1", FractionStop::Threshold,
                 "1/500000000"},
        // Six digits written and 10^-9 left: the digit limit is what the steps name.
        LoopCase{"six_digits_then_below_threshold_base16", "1000000001", "16777216000000000", 16,
                 "000001", FractionStop::DigitLimit, "1/1000000000"}),
    [](const testing::TestParamInfo<LoopCase>& row) { return std::string(row.param.name); });

TEST(RadixRoundTrip, ExactValuesSurviveAWayThereAndBack) {
    // Doubles broke both of these: 41,C92 came back as 41,C91DDD and 3,5 as 3,9BBBBB.
    EXPECT_EQ(ToUtf8(ConvertFromDec(14, ConvertToDec(u"41,C92", 14))), "41,C92");
    EXPECT_EQ(ToUtf8(ConvertFromDec(12, ConvertToDec(u"3,5", 6))), "3,A");
}

TEST(RadixRoundTrip, HundredsOfDigitsConvertBothWays) {
    std::mt19937 random(20261222);
    for (int base = kMinBase; base <= kMaxBase; ++base) {
        std::uniform_int_distribution<int> digit(0, base - 1);
        std::string text(1, DigitChar(1 + digit(random) % (base - 1)));
        for (int i = 0; i < 400; ++i) {
            text.push_back(DigitChar(digit(random)));
        }
        for (int target = kMinBase; target <= kMaxBase; ++target) {
            const Text there = ConvertFromDec(
                static_cast<Base>(target), ConvertToDec(FromAscii(text), static_cast<Base>(base)));
            const Text back = ConvertFromDec(static_cast<Base>(base),
                                             ConvertToDec(there, static_cast<Base>(target)));
            ASSERT_EQ(ToUtf8(back), text) << "base " << base << " via " << target;
        }
    }
}

// ConvertDigits takes machine words, regrouped bits or GMP by the size of the value; whichever it
// takes, the text must be the one the exact writer gives for the exact value.
std::string ExactPath(const std::string& text, int from, int to) {
    return ToUtf8(ConvertFromDec(static_cast<Base>(to),
                                 ConvertToDec(FromAscii(text), static_cast<Base>(from))));
}

TEST(ConvertDigits, WritesWhatTheExactWriterWritesAtTheEdgesOfAWord) {
    const struct {
        const char* text;
        int from;
        int to;
    } rows[] = {
        {"FFFFFFFFFFFFFFFF", 16, 10},
        {"10000000000000000", 16, 3}, // 2^64 - 1 and 2^64
        {"18446744073709551615", 10, 16},
        {"18446744073709551616", 10, 16},
        {",000000000000001", 16, 2},
        {",0000000000000001", 16, 2}, // denominators 2^60, 2^64
        {",1", 2, 16},
        {"0,F", 2, 10}, // a fraction digit carries
        {"", 16, 2},
        {",", 16, 2},
        {"00FF,80", 16, 4},
        {"0,00000001", 10, 2},
        {"0,000000011", 10, 2}, // the 10^-8 threshold
        {"FF,F,F", 16, 8},
        {"1x,1", 16, 2},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ConvertDigits(row.text, static_cast<Base>(row.from), static_cast<Base>(row.to)),
                  ExactPath(row.text, row.from, row.to))
            << row.text << " from " << row.from << " to " << row.to;
    }
}

// Checked decimal text, digits and at most one ",", as the decimal reader reads it.
std::string DecimalExactPath(const std::string& text, int to) {
    return ToUtf8(ConvertFromDec(static_cast<Base>(to), StrToFloat(text, u',').value()));
}

bool IsCheckedDecimal(const std::string& text) {
    return !text.empty() && CheckNumber(text, kDecimalBase) &&
           std::count(text.begin(), text.end(), ',') <= 1;
}

// Decimal text stays in words up to an integer part of 2^64 - 1 and 19 fraction digits, where
// the fraction's product with the base leaves the word; one past either edge goes through GMP.
struct DecimalEdgeCase {
    const char* text;
    int to;
};

void PrintTo(const DecimalEdgeCase& c, std::ostream* os) {
    *os << c.text << " to " << c.to;
}

class ConvertDigitsDecimalEdgeTest : public testing::TestWithParam<DecimalEdgeCase> {};

TEST_P(ConvertDigitsDecimalEdgeTest, WritesWhatTheDecimalReaderAndTheExactWriterGive) {
    const DecimalEdgeCase& c = GetParam();
    EXPECT_EQ(ConvertDigits(c.text, kDecimalBase, static_cast<Base>(c.to)),
              DecimalExactPath(c.text, c.to));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ConvertDigitsDecimalEdgeTest,
    testing::Values(
        DecimalEdgeCase{"18446744073709551615", 16}, DecimalEdgeCase{"18446744073709551615", 2},
        DecimalEdgeCase{"18446744073709551616", 16},
        DecimalEdgeCase{"18446744073709551615,9999999999999999999", 16},
        DecimalEdgeCase{"18446744073709551616,9999999999999999999", 16},
        DecimalEdgeCase{"0,1234567890123456789", 2}, DecimalEdgeCase{"0,1234567890123456789", 7},
        DecimalEdgeCase{"0,9999999999999999999", 16}, DecimalEdgeCase{"0,99999999999999999999", 16},
        DecimalEdgeCase{"0,0000000000000000001", 16}, DecimalEdgeCase{"0,00000000000000000001", 16},
        DecimalEdgeCase{"9999999999999999999,5", 3}, DecimalEdgeCase{"0,000000011", 16},
        DecimalEdgeCase{",5", 2}, DecimalEdgeCase{"5,", 2}, DecimalEdgeCase{",", 16}),
    [](const testing::TestParamInfo<DecimalEdgeCase>& row) {
        return RowName(row.param.text) + "_to_" + std::to_string(row.param.to);
    });

TEST(ConvertDigits, WritesWhatTheExactWriterWritesForRandomTextsInEveryPair) {
    std::mt19937 random(20261224);
    for (int from = kMinBase; from <= kMaxBase; ++from) {
        // Lengths around what a word holds in this base, so every path is taken.
        const int wordDigits = static_cast<int>(64 / std::log2(from));
        std::uniform_int_distribution<int> length(0, wordDigits + 4);
        std::uniform_int_distribution<int> digit(0, from - 1);
        std::uniform_int_distribution<int> percent(0, 99);
        const auto digits = [&](int count) {
            std::string text;
            for (int i = 0; i < count; ++i) {
                // Now and then a digit above the base, which the reader takes as it stands, or a
                // character outside the alphabet, which it takes as a zero.
                const int odd = percent(random);
                text.push_back(odd < 3 ? 'F' : odd < 5 ? 'x' : DigitChar(digit(random)));
            }
            return text;
        };
        for (int to = kMinBase; to <= kMaxBase; ++to) {
            for (int i = 0; i < 300; ++i) {
                std::string text = digits(length(random));
                if (percent(random) < 70) {
                    text += "," + digits(length(random));
                }
                const std::string exact = ExactPath(text, from, to);
                ASSERT_EQ(ConvertDigits(text, static_cast<Base>(from), static_cast<Base>(to)),
                          exact)
                    << text << " from " << from << " to " << to;
                // Decimal input reaches ConvertDigits once checked: it must read as the decimal
                // reader reads it.
                if (from == kDecimalBase && IsCheckedDecimal(text)) {
                    ASSERT_EQ(DecimalExactPath(text, to), exact) << text << " to " << to;
                }
            }
        }
    }
}

TEST(ConvertDigits, RegroupsLongPowerOfTwoNumbers) {
    const std::string hex = "0" + std::string(5000, 'F') + ",C" + std::string(40, '1');
    EXPECT_EQ(ConvertDigits(hex, 16, 2), ExactPath(hex, 16, 2));
    EXPECT_EQ(ConvertDigits(hex, 16, 8), ExactPath(hex, 16, 8));
    EXPECT_EQ(ConvertDigits(std::string(3000, '7'), 8, 16),
              ExactPath(std::string(3000, '7'), 8, 16));
    EXPECT_EQ(ConvertDigits(std::string(3000, '0'), 8, 16), "0");
    // Characters outside the alphabet are zero digits, leading ones too.
    for (const std::string& text : {"x" + std::string(40, 'F') + "x", std::string(40, 'x'),
                                    "00x1" + std::string(40, '0') + ",x8"}) {
        EXPECT_EQ(ConvertDigits(text, 16, 2), ExactPath(text, 16, 2)) << text;
    }
}

TEST(RadixBigNumbers, KnownLongValues) {
    const Text bits = u"1" + Text(300, u'0');
    EXPECT_EQ(ToUtf8(ConvertFromDec(16, ConvertToDec(bits, 2))), "1" + std::string(75, '0'));
    // Permissive digits at scale: 600 "F"s in base 2 are 15 * (2^600 - 1).
    const mpz_class expected = 15 * ((mpz_class(1) << 600) - 1);
    EXPECT_EQ(ConvertToDec(Text(600, u'F'), 2), mpq_class(expected));
}

} // namespace
} // namespace radixel
