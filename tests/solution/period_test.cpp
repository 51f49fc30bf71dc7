#include "engine/exact.h"
#include "solution/explanation/period.h"
#include "testing/rowname.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

namespace radixel {
namespace {

using testing_names::RowName;

mpz_class Power3(unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 3, exponent);
    return power;
}

// ---- Period and pre-period against a plain long division ------------------------------------

// The first remainder that comes back, found by dividing digit after digit.
void LongDivisionShape(const mpz_class& den, Base base, std::uint64_t& pre, mpz_class& period) {
    std::map<mpz_class, std::uint64_t> seen;
    mpz_class remainder = mpz_class(1) % den;
    for (std::uint64_t step = 0;; ++step) {
        const auto [again, added] = seen.emplace(remainder, step);
        if (!added) {
            pre = again->second;
            period = remainder == 0 ? mpz_class(0) : CountAsMpz(step - again->second);
            return;
        }
        remainder = remainder * base % den;
    }
}

TEST(PeriodTest, MatchesLongDivisionOnRandomDenominators) {
    std::mt19937 random(6);
    constexpr std::array<unsigned long, 8> kFactors = {2, 3, 5, 7, 11, 13, 17, 19};
    for (int round = 0; round < 400; ++round) {
        mpz_class den = 1;
        const int factors = std::uniform_int_distribution<int>(0, 4)(random);
        for (int i = 0; i < factors; ++i) {
            den *= kFactors[std::uniform_int_distribution<std::size_t>(0, 7)(random)];
        }
        const auto base = static_cast<Base>(std::uniform_int_distribution<int>(2, 16)(random));
        std::uint64_t pre = 0;
        mpz_class period;
        LongDivisionShape(den, base, pre, period);
        const std::optional<mpz_class> length = PeriodLength(den, base);
        ASSERT_TRUE(length);
        EXPECT_EQ(*length, period) << den.get_str() << " in base " << int(base);
        EXPECT_EQ(PrePeriodLength(den, base), pre) << den.get_str() << " in base " << int(base);
    }
}

TEST(PeriodTest, HighPowersUseTheLiftedOrder) {
    // 2 has order 2 * 3^(e-1) modulo 3^e; 3 has order 2^(e-2) modulo 2^e.
    EXPECT_EQ(PeriodLength(Power3(40), 2), mpz_class(2 * Power3(39)));
    EXPECT_EQ(PeriodLength(mpz_class(1) << 100, 3), mpz_class(mpz_class(1) << 98));
    // 17 is no factor of a base: its period is found by counting, 8 digits in base 2.
    EXPECT_EQ(PeriodLength(17 * 5, 2), mpz_class(8));
    // 100003 is prime and 2 has order 100002 modulo it: too long to count.
    EXPECT_EQ(PeriodLength(100'003, 2), std::nullopt);
}

// ---- The expansion ----------------------------------------------------------------------------

struct ExpansionCase {
    const char* value;
    int base;
    bool negative;
    const char* integer;
    bool hasFraction;
    const char* prePeriod;
    const char* period;
};

void PrintTo(const ExpansionCase& c, std::ostream* os) {
    *os << c.value << " base " << c.base;
}

class ExpandValueTest : public testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpandValueTest, WritesIntegerPrePeriodAndPeriod) {
    const ExpansionCase& c = GetParam();
    const Expansion x = ExpandValue(mpq_class(c.value), static_cast<Base>(c.base));
    EXPECT_EQ(x.negative, c.negative);
    EXPECT_EQ(x.integer.head, c.integer);
    EXPECT_EQ(x.hasFraction, c.hasFraction);
    EXPECT_EQ(x.prePeriod.head, c.prePeriod);
    EXPECT_EQ(x.period.head, c.period);
    EXPECT_TRUE(x.integer.Complete() && x.prePeriod.Complete() && x.period.Complete());
    EXPECT_EQ(x.Periodic(), std::string(c.period) != "");
}

INSTANTIATE_TEST_SUITE_P(Values, ExpandValueTest,
                         testing::Values(ExpansionCase{"0", 2, false, "0", false, "", ""},
                                         ExpansionCase{"255", 16, false, "FF", false, "", ""},
                                         ExpansionCase{"51/4", 2, false, "1100", true, "11", ""},
                                         ExpansionCase{"1/10", 2, false, "0", true, "0", "0011"},
                                         ExpansionCase{"1/6", 6, false, "0", true, "1", ""},
                                         ExpansionCase{"1/60", 6, false, "0", true, "00", "3"},
                                         ExpansionCase{"1/7", 10, false, "0", true, "", "142857"},
                                         ExpansionCase{"5/3", 10, false, "1", true, "", "6"},
                                         ExpansionCase{"-1/3", 2, true, "0", true, "", "01"},
                                         ExpansionCase{"-53/10", 16, true, "5", true, "4", "C"}),
                         [](const testing::TestParamInfo<ExpansionCase>& row) {
                             return RowName(row.param.value) + "_base" +
                                    std::to_string(row.param.base);
                         });

// The integer digits and the first count fraction digits, by schoolbook long division.
std::string PlainDigits(const mpq_class& value, Base base, std::size_t count) {
    std::string digits = mpz_class(value.get_num() / value.get_den()).get_str(base);
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    mpz_class remainder = value.get_num() % value.get_den();
    for (std::size_t i = 0; i < count; ++i) {
        remainder *= base;
        digits.push_back(
            DigitChar(static_cast<int>(mpz_class(remainder / value.get_den()).get_si())));
        remainder %= value.get_den();
    }
    return digits;
}

// The value of integer,pre(period) read in the base.
mpq_class ValueOfExpansion(const Expansion& e, Base base) {
    const auto read = [&](const std::string& digits) {
        return digits.empty() ? mpz_class(0) : mpz_class(digits, base);
    };
    const auto power = [&](std::size_t n) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), base, static_cast<unsigned long>(n));
        return p;
    };
    mpq_class value(read(e.integer.head));
    const std::size_t pre = e.prePeriod.head.size();
    const std::size_t period = e.period.head.size();
    value += mpq_class(read(e.prePeriod.head), power(pre));
    if (period != 0) {
        value += mpq_class(read(e.period.head), power(pre) * (power(period) - 1));
    }
    value.canonicalize();
    return e.negative ? mpq_class(-value) : value;
}

TEST(ExpandValueTest, AgreesWithLongDivisionAndReadsBackToTheValue) {
    std::mt19937 random(2026);
    constexpr std::array<unsigned long, 8> kFactors = {2, 3, 5, 7, 11, 13, 17, 19};
    for (int round = 0; round < 600; ++round) {
        mpz_class den = 1;
        const int factors = std::uniform_int_distribution<int>(0, 6)(random);
        for (int i = 0; i < factors; ++i) {
            den *= kFactors[std::uniform_int_distribution<std::size_t>(0, 7)(random)];
        }
        const mpz_class num = std::uniform_int_distribution<unsigned long>(0, 100'000)(random);
        mpq_class value(num, den);
        value.canonicalize();
        const auto base = static_cast<Base>(std::uniform_int_distribution<int>(2, 16)(random));
        SCOPED_TRACE(value.get_str() + " in base " + std::to_string(base));

        const Expansion x = ExpandValue(value, base);
        ASSERT_TRUE(x.prePeriod.Complete());
        EXPECT_EQ(x.integer.head + x.prePeriod.head + x.period.head,
                  PlainDigits(value, base, x.prePeriod.head.size() + x.period.head.size()));
        if (x.period.Complete()) {
            EXPECT_EQ(ValueOfExpansion(x, base), value);
        }
    }
}

TEST(ExpandValueTest, LongPrePeriodKeepsItsEndsFoundByJumpingAhead) {
    // An odd numerator over 2^20000: 20000 binary digits before the fraction ends.
    constexpr unsigned long kPlaces = 20'000;
    const mpz_class den = mpz_class(1) << kPlaces;
    const mpz_class num = (den - 1) / 3 + (mpz_class(1) << 9000) + 12345;
    const mpq_class value(num, den);
    const Expansion x = ExpandValue(value, 2);
    EXPECT_FALSE(x.prePeriod.Complete());
    EXPECT_EQ(x.prePeriod.length, kPlaces);
    const std::string digits = PlainDigits(value, 2, kPlaces).substr(1); // after the "0"
    EXPECT_EQ(x.prePeriod.head, digits.substr(0, kRunEnds));
    EXPECT_EQ(x.prePeriod.tail, digits.substr(kPlaces - kRunEnds));
    EXPECT_EQ(x.period.length, 0);
}

TEST(ExpandValueTest, LongIntegerPartKeepsTheEndsOfItsWrittenDigitsInEveryBase) {
    std::mt19937_64 random(2902);
    for (Base base = 2; base <= 16; ++base) {
        const mpz_class power = Power(base, kMaxExpansionShown + 5);
        for (const mpz_class& integer :
             {mpz_class(power - 1), power, mpz_class(power + 1),
              mpz_class(power * CountAsMpz(random() | 1) + CountAsMpz(random()))}) {
            // A fraction of sevenths beside it, so that the value is in lowest terms.
            const Expansion x = ExpandValue(mpq_class(integer * 7 + 3, 7), base);
            const std::string whole = PlainDigits(mpq_class(integer), base, 0);
            EXPECT_EQ(x.integer.length, CountAsMpz(whole.size())) << int{base};
            EXPECT_EQ(x.integer.head, whole.substr(0, kRunEnds)) << int{base};
            EXPECT_EQ(x.integer.tail, whole.substr(whole.size() - kRunEnds)) << int{base};
            EXPECT_FALSE(x.integer.Complete());
        }
    }
}

TEST(ExpandValueTest, LongPeriodIsMeasuredAndStartedNotWritten) {
    // 1/3^k in base 2 has a period of 2·3^(k-1) digits.
    const mpq_class value(1, Power3(200));
    const Expansion x = ExpandValue(value, 2);
    EXPECT_EQ(x.period.length, 2 * Power3(199));
    EXPECT_EQ(x.period.head, PlainDigits(value, 2, kRunEnds).substr(1));
    EXPECT_TRUE(x.Periodic());
}

} // namespace
} // namespace radixel
