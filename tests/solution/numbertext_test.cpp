#include "engine/exact.h"
#include "solution/explanation/numbertext.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace radixel {
namespace {

// Long integers whose ends or first digits sit where a short quotient could go wrong: powers of
// ten and their neighbours, 99...9, negatives and random digits.
std::vector<mpz_class> LongIntegers() {
    std::vector<mpz_class> integers;
    for (const std::uint64_t length : {63U, 64U, 65U, 66U, 1000U, 5000U}) {
        const mpz_class power = Power(10, length);
        integers.insert(integers.end(), {power - 1, power, power + 7, -(power + 7)});
    }
    std::mt19937_64 random(2512);
    for (int i = 0; i < 10; ++i) {
        std::string digits(1, static_cast<char>('1' + random() % 9));
        digits.resize(100 + random() % 5000, '0');
        for (std::size_t k = 1; k < digits.size(); ++k) {
            digits[k] = static_cast<char>('0' + random() % 10);
        }
        integers.emplace_back(digits, 10);
    }
    return integers;
}

TEST(ShortDigits, LongIntegersShowTheEndsOfTheirWrittenDigits) {
    for (const mpz_class& integer : LongIntegers()) {
        const std::string written = mpz_class(abs(integer)).get_str();
        const Text sign = sgn(integer) < 0 ? u"-" : u"";
        EXPECT_EQ(ToUtf8(ShortDigits(integer)), ToUtf8(sign + ShortDigits(written)))
            << written.substr(0, 30);
        EXPECT_EQ(ToUtf8(DigitEnds(integer, kNumberRun)),
                  ToUtf8(sign + EndsText(FromAscii(written), kNumberRun)))
            << written.substr(0, 30);
    }
}

TEST(CountText, LongCountsAreWordedFromTheirFirstDigitsAndLength) {
    for (const mpz_class& integer : LongIntegers()) {
        const mpz_class count = abs(integer);
        const std::string written = count.get_str();
        const std::string expected =
            "≈" + written.substr(0, 1) + "," + written.substr(1, 2) + "·10" +
            ToUtf8(Superscript(static_cast<std::int64_t>(written.size() - 1)));
        EXPECT_EQ(ToUtf8(CountText(count)), expected);
    }
    EXPECT_EQ(ToUtf8(CountText(Power(10, 18) - 1)), "999999999999999999");
    EXPECT_EQ(ToUtf8(CountText(Power(10, 18))), "≈1,00·10¹⁸");
    EXPECT_EQ(ToUtf8(CountText(Power(10, 19) - 1)), "≈9,99·10¹⁸");
}

// The word after a count follows the count as written: an 18-digit count ending in 1 is
// written out and takes the singular, though its size in decimal may be told as 19 digits;
// one read by its order of magnitude takes "many".
TEST(CountOf, TheWordFollowsTheCountAsWritten) {
    const std::vector<std::pair<mpz_class, std::string>> cases = {
        {mpz_class(21), "21 цифра"},
        {Power(10, 17) + 1, "100000000000000001 цифра"},
        {Power(10, 18) - 8, "999999999999999992 цифры"},
        {Power(10, 18) + 1, "≈1,00·10¹⁸ цифр"},
    };
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(ToUtf8(CountOf(count, u"цифра", u"цифры", u"цифр")), expected);
        EXPECT_EQ(ToUtf8(DigitCount(WordedCount(count))), expected);
    }
}

// 0 < part/den < 1 by its first fifteen significant digits, cut off: the digits of an exact
// division, the zeros after the separator counted by exact comparisons.
std::string FirstDigitsExactly(const mpz_class& part, const mpz_class& den) {
    unsigned long zeros = 0;
    while (part * Power(10, zeros + 1) < den) {
        ++zeros;
    }
    const std::string digits = mpz_class(part * Power(10, zeros + 15) / den).get_str();
    if (zeros <= 10) {
        return "≈0," + std::string(zeros, '0') + digits + "…";
    }
    return "≈" + digits.substr(0, 1) + "," + digits.substr(1) + "…·10" +
           ToUtf8(Superscript(-static_cast<std::int64_t>(zeros) - 1));
}

TEST(DecimalText, FractionsOfLongTermsShowTheDigitsOfTheExactDivision) {
    const mpz_class seven = Power(7, 2000);
    const mpz_class three = Power(3, 3000);
    const std::vector<std::pair<mpz_class, mpz_class>> fractions = {
        {1, three},
        {1, seven},
        {seven - 1, seven * 7},
        // Just below 1 and just below a cut: the quotient is then nearly an integer.
        {seven - 1, seven},
        {Power(10, 14) * seven - 1, Power(10, 15) * seven},
        {three / 2, three},
        {mpz_class(3) * seven + 1, mpz_class(13) * seven},
    };
    for (const auto& [part, den] : fractions) {
        mpq_class fraction(part, den);
        fraction.canonicalize();
        EXPECT_EQ(ToUtf8(DecimalText(fraction, u',')),
                  FirstDigitsExactly(fraction.get_num(), fraction.get_den()));
    }
}

// The column cuts an approximate value at its separator by where the value says its digits
// begin: after a sign and a long whole part too, and nowhere in a value scaled by a power of ten.
TEST(DecimalOf, ApproximateValuesSayWhereTheirDigitsAfterTheSeparatorBegin) {
    const mpz_class num = Power(2, 80);
    const mpz_class den = Power(3, 51); // num/den = 0,5613…, too long for a common fraction
    const struct {
        mpq_class value;
        std::optional<std::string> before;
        std::string after;
    } cases[] = {
        {mpq_class(num, den), "0", "561326651019737…"},
        {mpq_class(-(den + num), den), "-1", "561326651019737…"},
        {mpq_class(Power(10, 70) * den + num, den), ToUtf8(ShortDigits(Power(10, 70))) + " + 0",
         "561326651019737…"},
        {mpq_class(num, den * 1000), "0", "000561326651019737…"},
        {mpq_class(num, den * Power(10, 12)), std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const DecimalValue decimal = DecimalOf(c.value, u',');
        const std::string text = ToUtf8(decimal.text);
        EXPECT_EQ(decimal.form, DecimalForm::Approximate) << text;
        ASSERT_EQ(decimal.fractionAt.has_value(), c.before.has_value()) << text;
        if (c.before) {
            EXPECT_EQ(ToUtf8(decimal.text.substr(0, *decimal.fractionAt)), *c.before + ",");
            EXPECT_EQ(ToUtf8(decimal.text.substr(*decimal.fractionAt)), c.after);
        }
    }
}

TEST(DecimalFractionDigits, LongDecimalFractionsShowTheirExactEnds) {
    // 1/2^5000 = 5^5000 / 10^5000 ends after 5000 decimal digits.
    const mpq_class fraction(mpz_class(1), Power(2, 5000));
    const std::string five = Power(5, 5000).get_str();
    const std::string written = std::string(5000 - five.size(), '0') + five;
    const std::optional<Text> digits = DecimalFractionDigits(fraction, kNumberRun);
    ASSERT_TRUE(digits);
    EXPECT_EQ(ToUtf8(*digits), ToUtf8(EndsText(FromAscii(written), kNumberRun)));
    // 3/5^3001 = 3 * 2^3001 / 10^3001, and 3/5^3000 beside it, whose power of five is a
    // fifth of what the size of its denominator first suggests.
    for (const std::uint64_t places : {3000U, 3001U}) {
        const std::string twos = mpz_class(3 * Power(2, places)).get_str();
        const std::string fiveDigits = std::string(places - twos.size(), '0') + twos;
        const std::optional<Text> ends =
            DecimalFractionDigits(mpq_class(mpz_class(3), Power(5, places)), kNumberRun);
        ASSERT_TRUE(ends);
        EXPECT_EQ(ToUtf8(*ends), ToUtf8(EndsText(FromAscii(fiveDigits), kNumberRun)));
    }
    // A denominator with another prime factor than 2 and 5 does not end.
    EXPECT_FALSE(DecimalFractionDigits(mpq_class(mpz_class(1), Power(5, 3000) * 3), kNumberRun));
}

} // namespace
} // namespace radixel
