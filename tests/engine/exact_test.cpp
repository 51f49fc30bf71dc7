#include "engine/decimal.h"
#include "engine/exact.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace radixel {
namespace {

// A long value's digits: a leading part, then as many of one digit as asked, then a tail.
mpz_class Digits(const std::string& leading, std::size_t repeated, char digit,
                 const std::string& tail = "") {
    return mpz_class(leading + std::string(repeated, digit) + tail, 10);
}

// The shift that leaves 16 to 19 integer digits, as the decimal writer takes it.
std::int64_t ShiftOf(const mpq_class& value) {
    return 16 - (static_cast<std::int64_t>(mpz_sizeinbase(value.get_num_mpz_t(), 10)) -
                 static_cast<std::int64_t>(mpz_sizeinbase(value.get_den_mpz_t(), 10)) - 1);
}

// Long values around the places where the sixteenth digit decides: exact ties, one unit either
// side of them, 99...9 that carries into a new digit, 10^k - 1, and fractions with long terms.
std::vector<mpq_class> ValuesNearTies() {
    const std::size_t n = 3000;
    const mpz_class unit = Power(10, n);
    const mpz_class tie = Digits("1234567890123455", n, '0');
    const mpz_class carry = Digits("9999999999999995", n, '0');
    std::vector<mpq_class> values = {
        mpq_class(tie),
        mpq_class(tie + 1),
        mpq_class(tie - 1),
        mpq_class(carry),
        mpq_class(carry - 1),
        mpq_class(carry + 1),
        mpq_class(Digits("99999999999999949", n, '9')),
        mpq_class(unit - 1),
        mpq_class(unit),
        mpq_class(unit + 1),
        mpq_class(-tie - 1),
        // A tie reached through a denominator: (tie * 3) / 3 and one unit off it.
        mpq_class(tie * 3, 3),
        mpq_class(tie * 3 + 1, 3),
        mpq_class(tie * 3 - 1, 3),
        mpq_class(1, unit),
        mpq_class(unit - 1, unit),
        mpq_class(unit, unit - 1),
        mpq_class(Power(2, 7000), Power(3, 4000)),
    };
    std::mt19937_64 random(20261231);
    for (int i = 0; i < 40; ++i) {
        std::string digits(1, static_cast<char>('1' + random() % 9));
        const std::size_t length = 2000 + random() % 3000;
        while (digits.size() < length) {
            digits.push_back(static_cast<char>('0' + random() % 10));
        }
        const mpz_class den = Power(7, 1000 + random() % 2000) + CountAsMpz(random());
        values.emplace_back(mpz_class(digits, 10), i % 2 == 0 ? mpz_class(1) : den);
    }
    for (mpq_class& value : values) {
        value.canonicalize();
    }
    return values;
}

TEST(ApproximateScaledQuotient, DecidesOnlyWhatTheExactDivisionGivesAndNeverAnInteger) {
    int decided = 0;
    for (const mpq_class& value : ValuesNearTies()) {
        const std::int64_t shift = ShiftOf(value);
        const ScaledValue exact = ScaleByPowerOfTen(value, shift);
        const std::optional<mpz_class> quick = ApproximateScaledQuotient(value, shift);
        if (quick) {
            ++decided;
            EXPECT_EQ(*quick, exact.quotient) << value.get_str().substr(0, 40);
            EXPECT_NE(exact.remainder, 0) << value.get_str().substr(0, 40);
        }
        EXPECT_EQ(ScaledQuotient(value, shift), exact.quotient) << value.get_str().substr(0, 40);
        // One more and one less decimal place: a quotient of 15 and of 20 digits.
        for (const std::int64_t other : {shift - 1, shift + 1}) {
            EXPECT_EQ(ScaledQuotient(value, other), ScaleByPowerOfTen(value, other).quotient);
        }
    }
    // The random values are far from any tie: the floating quotient decides them.
    EXPECT_GE(decided, 40);
}

TEST(ApproximateScaledQuotient, LeavesExactTiesAndTheirNeighboursToTheExactWay) {
    const mpz_class tie = Digits("1234567890123455", 3000, '0');
    for (const mpz_class& value : std::vector<mpz_class>{tie, tie + 1, tie - 1}) {
        EXPECT_FALSE(ApproximateScaledQuotient(mpq_class(value), ShiftOf(mpq_class(value))));
    }
}

TEST(ScaledQuotientIn, GivesTheLeadingDigitsOfLongIntegersInEveryBase) {
    std::mt19937_64 random(2901);
    for (unsigned long base = 2; base <= 16; ++base) {
        const mpz_class power = Power(base, 3000);
        std::vector<mpz_class> integers = {power - 1, power, power + 1, power * (base - 1)};
        for (int i = 0; i < 5; ++i) {
            integers.push_back(power * CountAsMpz(random()) + CountAsMpz(random()));
        }
        for (const mpz_class& integer : integers) {
            // Down to the 32 or 33 leading digits, and up a little for a fraction.
            const auto size = static_cast<std::int64_t>(
                mpz_sizeinbase(integer.get_mpz_t(), static_cast<int>(base)));
            for (const std::int64_t shift : {33 - size, 32 - size}) {
                const mpz_class exact = integer / Power(base, static_cast<std::uint64_t>(-shift));
                EXPECT_EQ(ScaledQuotientIn(integer, 1, shift, base), exact) << "base " << base;
            }
            const mpz_class den = power + 3;
            EXPECT_EQ(ScaledQuotientIn(integer, den, 40, base), integer * Power(base, 40) / den)
                << "base " << base;
        }
    }
}

struct LongRoundingCase {
    mpq_class value;
    const char16_t* written;
    bool exact;
};

TEST(FloatToStr, RoundsLongValuesByTheSixteenthDigitAsTheExactWayDoes) {
    const std::size_t n = 3000;
    const mpz_class tie = Digits("1234567890123455", n, '0');
    const mpz_class carry = Digits("9999999999999995", n, '0');
    const LongRoundingCase cases[] = {
        {mpq_class(tie), u"1,23456789012346E3015", false},
        {mpq_class(tie - 1), u"1,23456789012345E3015", false},
        {mpq_class(tie + 1), u"1,23456789012346E3015", false},
        {mpq_class(carry), u"1E3016", false},
        {mpq_class(carry - 1), u"9,99999999999999E3015", false},
        {mpq_class(Power(10, n) - 1), u"1E3000", false},
        {mpq_class(Digits("1", n, '0')), u"1E3000", true},
        {mpq_class(Digits("123456789012345", n, '0')), u"1,23456789012345E3014", true},
        {mpq_class(mpz_class(-1), Power(10, n)), u"-1E-3000", true},
        {mpq_class(mpz_class(1), Power(3, n)), u"4,32748768860941E-1432", false},
    };
    for (const LongRoundingCase& c : cases) {
        EXPECT_EQ(ToUtf8(FloatToStr(c.value, u',')), ToUtf8(c.written));
        EXPECT_EQ(RoundToSignificantDigits(abs(c.value)).exact, c.exact) << ToUtf8(c.written);
    }
}

// The reduced fraction as a gcd gives it.
mpq_class Canonical(const mpz_class& numerator, unsigned long base, unsigned long exponent) {
    mpq_class value(numerator, Power(base, exponent));
    value.canonicalize();
    return value;
}

// The last digits from the remainders by powers of two and five, against the remainder by the
// power of ten: lengths either side of the word-sized powers, negatives, powers of ten and their
// neighbours.
TEST(LastDecimalDigits, AreTheRemainderByThePowerOfTen) {
    std::mt19937_64 random(2929);
    std::vector<mpz_class> integers;
    for (const std::uint64_t length : {1U, 20U, 80U, 300U, 5000U}) {
        const mpz_class power = Power(10, length);
        integers.insert(integers.end(), {power - 1, power, power + 1, -(power - 1), -power});
        std::string digits(length, '0');
        for (char& c : digits) {
            c = static_cast<char>('0' + random() % 10);
        }
        const mpz_class integer(digits, 10);
        integers.insert(integers.end(), {integer, -integer});
    }
    for (const mpz_class& integer : integers) {
        for (unsigned exponent = 1; exponent <= 30; ++exponent) {
            mpz_class expected;
            mpz_tdiv_r(expected.get_mpz_t(), integer.get_mpz_t(), Power(10, exponent).get_mpz_t());
            ASSERT_EQ(LastDecimalDigits(integer, exponent), abs(expected))
                << integer.get_str().substr(0, 30) << " " << exponent;
        }
    }
}

TEST(OverBasePower, ReducesAsTheGeneralGcdDoesInEveryBase) {
    std::mt19937_64 random(29);
    for (unsigned long base = 2; base <= 16; ++base) {
        for (const unsigned long exponent : {0UL, 1UL, 7UL, 300UL}) {
            const mpz_class plain = Power(3, 200) * 7 + 11 + CountAsMpz(random());
            std::vector<mpz_class> numerators = {0,
                                                 1,
                                                 -1,
                                                 plain,
                                                 -plain,
                                                 Power(base, exponent),
                                                 Power(base, exponent) * 3,
                                                 Power(base, exponent + 2) * 11};
            // Fewer, as many and more factors of each of the base's primes than the power has.
            for (const unsigned long prime : {2UL, 3UL, 5UL, 7UL, 11UL, 13UL}) {
                if (base % prime != 0) {
                    continue;
                }
                for (const unsigned long times : {exponent / 2, exponent, 2 * exponent + 3}) {
                    numerators.push_back(plain * Power(prime, times));
                    numerators.push_back(-plain * Power(prime, times) * Power(base, 1));
                }
            }
            for (const mpz_class& numerator : numerators) {
                EXPECT_EQ(OverBasePower(numerator, base, exponent),
                          Canonical(numerator, base, exponent))
                    << "base " << base << ", exponent " << exponent << ", numerator "
                    << numerator.get_str().substr(0, 30);
            }
        }
    }
}

TEST(OverBasePower, GivesCanonicalTerms) {
    const mpq_class value = OverBasePower(mpz_class(250), 10, 3);
    EXPECT_EQ(value.get_num(), 1);
    EXPECT_EQ(value.get_den(), 4);
    // mpq_class's own comparisons rely on canonical terms: the denominator is positive and
    // zero is 0/1.
    EXPECT_EQ(OverBasePower(mpz_class(0), 12, 5).get_den(), 1);
    EXPECT_EQ(OverBasePower(mpz_class(-6), 6, 2).get_den(), 6);
}

} // namespace
} // namespace radixel
