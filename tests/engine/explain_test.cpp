/*
 * Checks the step-by-step explanation of a conversion against the conversion it describes. Explain
 * sends a request through RunConvert and hands the same request and its result to
 * ExplainConversion; the tests then read the returned structure or the texts made from it. Tables
 * fix the Russian wording for chosen numbers, while random tests rebuild the value and the result
 * digits from the recorded steps with plain arithmetic. Period lengths are compared with a simple
 * long division. The last tests use inputs and periods too long to show in full.
 */
#include "engine/convertcommand.h"
#include "engine/decimal.h"
#include "engine/explain.h"
#include "engine/radix.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace radixel {
namespace {

struct Explained {
    Conversion conversion;
    Explanation explanation;
};

Explained Explain(const Text& oldBase, const Text& newBase, const Text& number,
                  char16_t separator = u',') {
    const ConvertRequest request{oldBase, newBase, number, separator};
    const ConvertOutcome outcome = RunConvert(request);
    // A rejected request is recorded as a failure that does not stop the test, so the caller goes
    // on with a default-constructed Explained and may report further mismatches. The rejection is
    // the one to look at first.
    if (!std::holds_alternative<Conversion>(outcome)) {
        ADD_FAILURE() << "rejected: " << ToUtf8(number);
        return {};
    }
    const Conversion& conversion = std::get<Conversion>(outcome);
    return {conversion, ExplainConversion(request, conversion)};
}

// ---- The exact value and its one-line summary ----------------------------------------------

struct ExactCase {
    const char* name;
    const char16_t* oldBase;
    const char16_t* newBase;
    const char16_t* number;
    const char16_t* exact;
    Accuracy accuracy;
    const char16_t* summary;
};

void PrintTo(const ExactCase& c, std::ostream* os) {
    *os << c.name;
}

class ExactTest : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactTest, WritesTheExpansionAndSaysHowTheResultRelatesToIt) {
    const ExactCase& c = GetParam();
    const Explained e = Explain(c.oldBase, c.newBase, c.number);
    EXPECT_EQ(ToUtf8(ExactText(e.explanation)), ToUtf8(c.exact));
    EXPECT_EQ(e.explanation.accuracy, c.accuracy);
    EXPECT_EQ(ToUtf8(SummaryLine(e.explanation)), ToUtf8(c.summary));
}

// For 0,1 in base 2 the doubling leaves the fractions 0,2 0,4 0,8 0,6 0,2 with digits 0 0 0 1 1.
// The fraction 0,2 was first met after one digit, so one digit stands before the period 0011. The
// threshold rows lie on either side of 10^-8: 16^-7 is about 3,7 · 10^-9 and gets no digits, 16^-6
// is about 6 · 10^-8 and gets six.
INSTANTIATE_TEST_SUITE_P(
    Values, ExactTest,
    testing::Values(
        ExactCase{"integer_hex_to_binary", u"16", u"2", u"FF", u"11111111", Accuracy::Exact,
                  u"11111111 — точно"},
        ExactCase{"integer_to_base_7", u"10", u"7", u"100", u"202", Accuracy::Exact,
                  u"202 — точно"},
        ExactCase{"zero", u"10", u"2", u"0", u"0", Accuracy::Exact, u"0 — точно"},
        ExactCase{"terminating_mixed", u"10", u"8", u"12,75", u"14,6", Accuracy::Exact,
                  u"14,6 — точно"},
        ExactCase{"terminating_hex_fraction", u"16", u"2", u"C,C", u"1100,11", Accuracy::Exact,
                  u"1100,11 — точно"},
        ExactCase{"tenth_in_binary", u"10", u"2", u"0,1", u"0,0(0011)", Accuracy::CutOff,
                  u"0,0(0011) — обрезано после 6 знаков, период 0011"},
        ExactCase{"three_tenths_in_binary", u"10", u"2", u"0,3", u"0,0(1001)", Accuracy::CutOff,
                  u"0,0(1001) — обрезано после 6 знаков, период 1001"},
        ExactCase{"pre_period_in_base_6", u"10", u"6", u"0,1", u"0,0(3)", Accuracy::CutOff,
                  u"0,0(3) — обрезано после 6 знаков, период 3"},
        ExactCase{"pure_period_third_in_binary", u"3", u"2", u"0,1", u"0,(01)", Accuracy::CutOff,
                  u"0,(01) — обрезано после 6 знаков, период 01"},
        ExactCase{"hex_period", u"10", u"16", u"5,3", u"5,4(C)", Accuracy::CutOff,
                  u"5,4(C) — обрезано после 6 знаков, период C"},
        ExactCase{"below_threshold", u"16", u"2", u",0000001", u"0,0000000000000000000000000001",
                  Accuracy::CutOff, u"0,0000000000000000000000000001 — обрезано после 0 знаков"},
        ExactCase{"just_above_threshold", u"16", u"2", u",000001", u"0,000000000000000000000001",
                  Accuracy::CutOff, u"0,000000000000000000000001 — обрезано после 6 знаков"},
        ExactCase{"decimal_target_repeating", u"3", u"10", u"1,2", u"1,(6)", Accuracy::Rounded,
                  u"1,(6) — округлено до 15 значащих цифр, период 6"},
        ExactCase{"decimal_target_seventh", u"7", u"10", u"0,1", u"0,(142857)", Accuracy::Rounded,
                  u"0,(142857) — округлено до 15 значащих цифр, период 142857"},
        ExactCase{"decimal_target_terminating_rounded", u"16", u"10", u",000001",
                  u"0,000000059604644775390625", Accuracy::Rounded,
                  u"0,000000059604644775390625 — округлено до 15 значащих цифр"},
        ExactCase{"decimal_target_exact", u"16", u"10", u"A,8", u"10,5", Accuracy::Exact,
                  u"10,5 — точно"},
        ExactCase{"decimal_to_decimal_long", u"10", u"10", u"1234567890123456789",
                  u"1234567890123456789", Accuracy::Rounded,
                  u"1234567890123456789 — округлено до 15 значащих цифр"}),
    [](const testing::TestParamInfo<ExactCase>& row) { return std::string(row.param.name); });

TEST(ExactTest, DecimalExpansionUsesTheLocaleSeparator) {
    // The request's separator matters for decimal text only: in the steps table, a row with a
    // point as separator still has its base 2 result written with a comma.
    const Explained e = Explain(u"3", u"10", u"1,2", u'.');
    EXPECT_EQ(ToUtf8(ExactText(e.explanation)), "1.(6)");
}

TEST(ExactTest, NegativeValueKeepsItsSign) {
    const ConvertRequest request{u"10", u"2", u"-0,1"};
    const mpq_class value(-1, 10);
    // The conversion is put together by hand and passed straight to ExplainConversion, so this
    // test does not depend on RunConvert taking a signed number. ConvertFromDec supplies the
    // result that the explanation must fit.
    const Explanation e = ExplainConversion(request, {10, 2, value, ConvertFromDec(2, value)});
    EXPECT_EQ(ToUtf8(ExactText(e)), "-0,0(0011)");
    EXPECT_EQ(e.multiplications.size(), 6U);
    // For -0,1 the cut result -0,000110 is -0,09375, which is larger than the exact value, so the
    // sentence has to speak of the magnitude when it calls the result smaller.
    EXPECT_NE(StepsText(e).find(u"Результат обрезан после 6 знаков дробной части: по модулю он "
                                u"меньше точного значения"),
              Text::npos);
}

TEST(ExactTest, ErrorBoundIsOneUnitOfTheLastDigitOrHalfOfTheFifteenth) {
    const Explained cut = Explain(u"10", u"2", u"0,1");
    EXPECT_EQ(cut.explanation.shownFractionDigits, 6);
    EXPECT_EQ(cut.explanation.errorBound, mpq_class(1, 64));

    const Explained rounded = Explain(u"3", u"10", u"1,2");
    // 5/3 has one digit before the separator, so its fifteenth significant digit stands for
    // 10^-14, and rounding is off by at most half of that.
    EXPECT_EQ(rounded.explanation.errorBound, mpq_class(1, 2) * mpq_class(1, 100'000'000'000'000));

    const Explained exact = Explain(u"16", u"2", u"A,8");
    EXPECT_EQ(exact.explanation.errorBound, 0);
}

// ---- The steps -------------------------------------------------------------------------------

struct StepsCase {
    const char* name;
    const char16_t* oldBase;
    const char16_t* newBase;
    const char16_t* number;
    char16_t separator;
    std::vector<const char16_t*> lines; // each must appear, in this order
};

void PrintTo(const StepsCase& c, std::ostream* os) {
    *os << c.name;
}

class StepsTest : public testing::TestWithParam<StepsCase> {};

TEST_P(StepsTest, ShowTheLinesInOrder) {
    const StepsCase& c = GetParam();
    const Explained e = Explain(c.oldBase, c.newBase, c.number, c.separator);
    const std::vector<Text> lines = StepLines(e.explanation);
    // Marks where the next search starts. It moves past each hit, so lines in between are allowed,
    // but a line listed twice, such as 0,2 · 2 = 0,4 in the repeating row, must really occur
    // twice.
    auto at = lines.begin();
    for (const char16_t* expected : c.lines) {
        const auto found = std::find_if(at, lines.end(), [&](const Text& line) {
            // Detail lines may be indented by three spaces in the output; the table leaves the
            // indent out and accepts either form.
            return line == expected || line == u"   " + Text(expected);
        });
        ASSERT_NE(found, lines.end())
            << "missing, or out of order: " << ToUtf8(expected) << "\nin:\n"
            << ToUtf8(StepsText(e.explanation));
        at = found + 1;
    }
    for (const Text& line : lines) {
        EXPECT_FALSE(line.empty());
    }
}

// A value without a finite decimal form is shown as a common fraction, so 1,1 in base 3 is 1 1/3.
// In the threshold row 16^-7 is already below 10^-8, so no product is formed and the result ends
// with its separator. In the rounding rows a sixteenth digit of 6 raises 166666666666666 to
// 166666666666667, while a 2 leaves 596046447753906 as it is.
INSTANTIATE_TEST_SUITE_P(
    Examples, StepsTest,
    testing::Values(
        StepsCase{"decimal_integer_to_binary",
                  u"10",
                  u"2",
                  u"11",
                  u',',
                  {u"Перевод числа 11 из системы счисления с основанием 10 в систему с "
                   u"основанием 2.",
                   u"1. Число записано в десятичной системе, его значение 11.",
                   u"2. Целая часть 11: делим на основание 2, пока частное не станет равным 0. "
                   u"Остатки — цифры целой части.",
                   u"11 : 2 = 5, остаток 1", u"5 : 2 = 2, остаток 1", u"2 : 2 = 1, остаток 0",
                   u"1 : 2 = 0, остаток 1", u"Остатки читаем от последнего к первому: 1011",
                   u"Результат: 1011", u"Точная запись: 1011", u"Результат точный."}},
        StepsCase{"remainders_above_nine",
                  u"10",
                  u"16",
                  u"255",
                  u',',
                  {u"255 : 16 = 15, остаток 15 (F)", u"15 : 16 = 0, остаток 15 (F)",
                   u"Остатки читаем от последнего к первому: FF"}},
        StepsCase{"reading_hex_with_fraction",
                  u"16",
                  u"10",
                  u"a,8",
                  u',',
                  {u"Перевод числа A,8 из системы счисления с основанием 16 в систему с "
                   u"основанием 10.",
                   u"1. Переводим число в десятичную систему: каждую цифру умножаем на её "
                   u"разрядный вес (основание 16 в степени номера разряда) и складываем.",
                   u"Целая часть:", u"A(10) · 16^0 = 10", u"Сумма: 10", u"Дробная часть:",
                   u"8 · 16^-1 = 0,5", u"Сумма: 0,5", u"Значение числа: 10,5",
                   u"2. Десятичная запись значения: 10,5.",
                   u"Значащих цифр не больше 15, все они идут в результат.", u"Результат: 10,5"}},
        StepsCase{"no_integer_digits",
                  u"2",
                  u"8",
                  u",1",
                  u',',
                  {u"Целой части нет, она равна 0.", u"1 · 2^-1 = 0,5",
                   u"2. Целая часть равна 0, в новой системе она тоже 0.", u"0,5 · 8 = 4 → цифра 4",
                   u"Результат: 0,4"}},
        StepsCase{"mixed_number_terminating",
                  u"10",
                  u"8",
                  u"12,75",
                  u',',
                  {u"12 : 8 = 1, остаток 4", u"1 : 8 = 0, остаток 1",
                   u"3. Дробная часть 0,75: умножаем дробную часть на основание 8. Целая часть "
                   u"произведения — очередная цифра после запятой, дробная часть идёт в "
                   u"следующий шаг.",
                   u"0,75 · 8 = 6 → цифра 6", u"Дробная часть стала равна 0: перевод закончен.",
                   u"Цифры после запятой по порядку: 6", u"Дробь конечная: 1 знак после запятой.",
                   u"Результат точный."}},
        StepsCase{"repeating_cut_after_six",
                  u"10",
                  u"2",
                  u"0,1",
                  u',',
                  {u"0,1 · 2 = 0,2 → цифра 0", u"0,2 · 2 = 0,4 → цифра 0",
                   u"0,4 · 2 = 0,8 → цифра 0", u"0,8 · 2 = 1,6 → цифра 1",
                   u"0,6 · 2 = 1,2 → цифра 1", u"0,2 · 2 = 0,4 → цифра 0",
                   u"Записано 6 знаков после запятой: дальше цифры не пишем (отбрасываем, а не "
                   u"округляем).",
                   u"Цифры после запятой по порядку: 000110", u"Результат: 0,000110",
                   u"Точная запись: 0,0(0011)",
                   u"Дробь периодическая: период (0011) из 4 знаков, до периода 1 знак после "
                   u"запятой.",
                   u"Результат обрезан после 6 знаков дробной части: он меньше точного значения, "
                   u"и разница меньше единицы последнего знака, 2^-6 = 0,015625."}},
        StepsCase{"common_fractions",
                  u"3",
                  u"2",
                  u"1,1",
                  u',',
                  {u"1 · 3^-1 = 1/3", u"Значение числа: 1 1/3", u"1/3 · 2 = 2/3 → цифра 0",
                   u"2/3 · 2 = 1 1/3 → цифра 1",
                   u"Дробь периодическая: период (01) из 2 знаков, он начинается сразу после "
                   u"запятой.",
                   u"Результат обрезан после 6 знаков дробной части: он меньше точного значения, "
                   u"и разница меньше единицы последнего знака, 2^-6 = 0,015625."}},
        StepsCase{"hex_digit_of_a_product",
                  u"10",
                  u"16",
                  u"5,3",
                  u',',
                  {u"0,3 · 16 = 4,8 → цифра 4", u"0,8 · 16 = 12,8 → цифра 12 (C)",
                   u"Результат: 5,4CCCCC"}},
        StepsCase{"stops_at_the_threshold",
                  u"16",
                  u"2",
                  u",0000001",
                  u',',
                  {u"Дробная часть 0,0000000037252902984619140625, это не больше 10^-8: дальше "
                   u"цифры не пишем.",
                   u"Результат: 0,",
                   u"Результат обрезан после 0 знаков дробной части: он меньше точного "
                   u"значения, и разница меньше единицы последнего знака, 2^0 = 1. Более того, "
                   u"разница не больше 10^-8 · 2^0."}},
        StepsCase{"rounding_up_on_the_sixteenth_digit",
                  u"3",
                  u"10",
                  u"1,2",
                  u',',
                  {u"2. Десятичная запись значения: 1,(6).",
                   u"В результат идут 15 значащих цифр: 166666666666666; 16-я цифра 6 ≥ 5, "
                   u"поэтому 15-ю цифру увеличиваем на 1: 166666666666667.",
                   u"Результат: 1,66666666666667",
                   u"Результат округлён до 15 значащих цифр: разница с точным значением не "
                   u"больше половины единицы 15-й значащей цифры, 0,5 · 10^-14."}},
        StepsCase{"rounding_down_and_scientific_form",
                  u"16",
                  u"10",
                  u",000001",
                  u',',
                  {u"1 · 16^-6 = 0,000000059604644775390625",
                   u"В результат идут 15 значащих цифр: 596046447753906; 16-я цифра 2 < 5, "
                   u"поэтому её и все следующие цифры отбрасываем: 596046447753906.",
                   u"Число очень большое или очень маленькое, поэтому пишем его в "
                   u"экспоненциальной форме: 5,96046447753906 · 10^-8 = 5,96046447753906E-8."}},
        StepsCase{"decimal_on_both_sides",
                  u"10",
                  u"10",
                  u"1000000000000000",
                  u',',
                  {u"1. Число записано в десятичной системе, его значение 1000000000000000.",
                   u"Значащих цифр не больше 15, все они идут в результат.",
                   u"Число очень большое или очень маленькое, поэтому пишем его в "
                   u"экспоненциальной форме: 1 · 10^15 = 1E15.",
                   u"Результат точный."}},
        StepsCase{"locale_point_in_decimal_values",
                  u"10",
                  u"2",
                  u"0,5",
                  u'.',
                  {u"1. Число записано в десятичной системе, его значение 0.5.",
                   u"0.5 · 2 = 1 → цифра 1", u"Результат: 0,1", u"Точная запись: 0,1"}}),
    [](const testing::TestParamInfo<StepsCase>& row) { return std::string(row.param.name); });

// ---- Period and pre-period against a plain long division ------------------------------------

mpz_class Power3(unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 3, exponent);
    return power;
}

// The first remainder that comes back, found by dividing digit after digit.
void LongDivisionShape(const mpz_class& den, Base base, std::uint64_t& pre, mpz_class& period) {
    // Remembers after how many digits each remainder was first met. Division by den has at most
    // den different remainders, so one must return and the loop ends.
    std::map<mpz_class, std::uint64_t> seen;
    // The quotient is 1/den. Reducing it first matters for den = 1, where the remainder is 0 at
    // once and both results are 0.
    mpz_class remainder = mpz_class(1) % den;
    for (std::uint64_t step = 0;; ++step) {
        const auto [again, added] = seen.emplace(remainder, step);
        if (!added) {
            pre = again->second;
            // A returning zero means the digits came to an end. For den = 4 in base 2 the
            // remainders are 1, 2, 0, 0, so the pre-period is 2 and the period 0. For den = 6 in
            // base 10 they are 1, 4, 4, which gives 1 and 1, as in 0,1(6).
            period = remainder == 0 ? 0 : static_cast<unsigned long>(step - again->second);
            return;
        }
        remainder = remainder * base % den;
    }
}

TEST(PeriodTest, MatchesLongDivisionOnRandomDenominators) {
    std::mt19937 random(6);
    // The primes up to 13 divide some of the bases from 2 to 16 and can add to the pre-period; 17
    // and 19 divide none of them and can only affect the period.
    constexpr std::array<unsigned long, 8> kFactors = {2, 3, 5, 7, 11, 13, 17, 19};
    for (int round = 0; round < 400; ++round) {
        mpz_class den = 1;
        // Four factors at most keep den to 19^4 = 130321, small enough for the map in
        // LongDivisionShape. No factors at all gives den = 1.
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

// Periods of 2 · 3^39 (about 8 · 10^18) and 2^98 digits cannot be counted one by one. They follow
// from the order modulo a small power, which grows by the prime with each further power: 2 has
// order 2 modulo 3 and 6 modulo 9.
TEST(PeriodTest, HighPowersUseTheLiftedOrder) {
    // 2 has order 2 * 3^(e-1) modulo 3^e; 3 has order 2^(e-2) modulo 2^e.
    EXPECT_EQ(PeriodLength(Power3(40), 2), mpz_class(2 * Power3(39)));
    EXPECT_EQ(PeriodLength(mpz_class(1) << 100, 3), mpz_class(mpz_class(1) << 98));
    // 17 is no factor of a base: its period is found by counting, 8 digits in base 2.
    EXPECT_EQ(PeriodLength(17 * 5, 2), mpz_class(8));
    // 100003 is prime and 2 has order 100002 modulo it: too long to count.
    EXPECT_EQ(PeriodLength(100'003, 2), std::nullopt);
}

// ---- The steps against the result they explain, on random inputs ---------------------------

std::string RandomDigits(std::mt19937& random, Base base, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) {
        digits.push_back(DigitChar(std::uniform_int_distribution<int>(0, base - 1)(random)));
    }
    return digits;
}

// The significant digits of a decimal result: no sign, separator, exponent or outer zeros.
std::string SignificantDigits(const Text& result) {
    std::string digits;
    // Stops before an exponent so that its digits are not taken for digits of the number. Without
    // an E, find gives npos and substr keeps the whole text.
    for (const char16_t c : result.substr(0, result.find(u'E'))) {
        if (c >= u'0' && c <= u'9') {
            digits.push_back(static_cast<char>(c));
        }
    }
    // Outer zeros only place the number: 0,0001 and 1E15 both leave 1. For zeros alone the first
    // erase empties the string, and the second then starts at npos + 1 = 0 and does nothing.
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// Adds digit · base^place over the shown terms, which is the full value only if the list was not
// shortened.
mpq_class ValueOfTerms(const StepList<PlaceTerm>& terms, Base base) {
    mpq_class sum = 0;
    for (const PlaceTerm& term : terms.shown) {
        mpz_class power;
        // GMP takes an unsigned exponent, so the size of the place goes in here and its sign picks
        // numerator or denominator on the next line: 8 at place -1 in base 16 is 8/16.
        mpz_ui_pow_ui(power.get_mpz_t(), base, static_cast<unsigned long>(std::abs(term.place)));
        sum += term.place >= 0 ? mpq_class(term.digit * power) : mpq_class(term.digit, power);
        // 8/16 is not in lowest terms, and mpq_class adds and compares fractions on the assumption
        // that they are, so the sum is reduced after each term.
        sum.canonicalize();
    }
    return sum;
}

// The value of integer,pre(period) read in the base.
mpq_class ValueOfExpansion(const Expansion& e, Base base) {
    // mpz_class throws on an empty string, and an expansion may have no pre-period or no period.
    const auto read = [&](const std::string& digits) {
        return digits.empty() ? mpz_class(0) : mpz_class(digits, base);
    };
    const auto power = [&](std::size_t n) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), base, n);
        return p;
    };
    mpq_class value(read(e.integer.head));
    const std::size_t pre = e.prePeriod.head.size();
    const std::size_t period = e.period.head.size();
    value += mpq_class(read(e.prePeriod.head), power(pre));
    if (period != 0) {
        // A period P of n digits, repeated for ever after pre digits, is worth P / (base^pre ·
        // (base^n - 1)). For 0,0(0011) in base 2 that is 3 / (2 · 15) = 1/10. Only the heads are
        // read, so the caller must pass complete runs.
        value += mpq_class(read(e.period.head), power(pre) * (power(period) - 1));
    }
    value.canonicalize();
    return e.negative ? mpq_class(-value) : value;
}

// The integer digits and the first count fraction digits, by schoolbook long division.
std::string PlainDigits(const mpq_class& value, Base base, std::size_t count) {
    // Expects a value that is not negative, since a minus would end up among the digits. 51/4 in
    // base 8 with a count of 1 gives 12, written 14, then 3 · 8 / 4 = 6, so 146.
    std::string digits = mpz_class(value.get_num() / value.get_den()).get_str(base);
    // GMP writes digits above nine in lower case for these bases, while the explanation uses
    // capitals, as in FF.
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

// Each explanation is checked from several sides: its terms add up to the value read, its
// expansion matches long division, its steps give the result's digits, and the real error keeps to
// the stated bound. The fixed seed makes a run repeatable.
TEST(ExplanationAgreesTest, StepsProduceExactlyTheResultDigits) {
    std::mt19937 random(2026);
    for (int round = 0; round < 1500; ++round) {
        const auto oldBase = static_cast<Base>(std::uniform_int_distribution<int>(2, 16)(random));
        const auto newBase = static_cast<Base>(std::uniform_int_distribution<int>(2, 16)(random));
        const int integerDigits = std::uniform_int_distribution<int>(0, 12)(random);
        const int fractionDigits = std::uniform_int_distribution<int>(0, 8)(random);
        std::string number = RandomDigits(random, oldBase, integerDigits);
        // With no integer and no fraction digits the text would be empty, so it gets at least the
        // separator; a lone comma reads as 0.
        if (fractionDigits > 0 || number.empty()) {
            // Leading zeros now and then bring the fraction near the writer's 10^-8.
            const bool small = round % 4 == 0;
            const int zeros = small ? std::uniform_int_distribution<int>(3, 24)(random) : 0;
            number += "," + std::string(static_cast<std::size_t>(zeros), '0') +
                      RandomDigits(random, oldBase, fractionDigits);
        }
        const Text oldText = IntToStr(oldBase);
        const Text newText = IntToStr(newBase);
        const Explained e = Explain(oldText, newText, FromAscii(number));
        const Explanation& x = e.explanation;
        SCOPED_TRACE(number + " " + std::to_string(oldBase) + "->" + std::to_string(newBase));

        // A number already in base 10 is explained by its value alone, so there are no place terms
        // to add up.
        if (oldBase != 10) {
            EXPECT_EQ(ValueOfTerms(x.integerTerms, oldBase) +
                          ValueOfTerms(x.fractionTerms, oldBase),
                      e.conversion.value);
        }
        ASSERT_TRUE(x.exact.prePeriod.Complete());
        // The period may still be shortened. Its head is then just its first digits, and long
        // division is asked for exactly as many digits as are compared.
        EXPECT_EQ(x.exact.integer.head + x.exact.prePeriod.head + x.exact.period.head,
                  PlainDigits(e.conversion.value, newBase,
                              x.exact.prePeriod.head.size() + x.exact.period.head.size()));
        if (x.exact.period.Complete()) {
            EXPECT_EQ(ValueOfExpansion(x.exact, newBase), e.conversion.value);
        }

        mpq_class shown;
        if (newBase == 10) {
            if (sgn(e.conversion.value) != 0) {
                EXPECT_EQ(x.rounding.digits, SignificantDigits(e.conversion.result));
            }
            shown = StrToFloat(e.conversion.result, u',').value();
        } else {
            // The remainders from the last to the first, then the digits of the products.
            std::string digits;
            // Division finds the lowest digit first: 11 in base 2 leaves 1, 1, 0, 1, which reads
            // 1011 from the end.
            for (auto step = x.divisions.shown.rbegin(); step != x.divisions.shown.rend(); ++step) {
                digits.push_back(DigitChar(step->remainder));
            }
            ASSERT_EQ(x.divisions.shown.size(), x.divisions.total);
            if (digits.empty()) {
                digits = "0";
            }
            // The separator depends on the value having a fraction, not on digits following it: a
            // fraction at or below the threshold gives a result that ends with the comma.
            if (x.exact.hasFraction) {
                digits.push_back(',');
                for (const MultiplicationStep& step : x.multiplications) {
                    digits.push_back(DigitChar(step.digit));
                    EXPECT_EQ(step.product, step.fraction * newBase);
                }
            }
            EXPECT_EQ(digits, ToUtf8(e.conversion.result));
            shown = ConvertToDec(e.conversion.result, newBase);
        }
        const mpq_class error = abs(e.conversion.value - shown);
        switch (x.accuracy) {
        case Accuracy::Exact:
            EXPECT_EQ(error, 0);
            break;
        // Dropping digits loses less than one unit of the last digit written, so the bound itself
        // must not be reached.
        case Accuracy::CutOff:
            EXPECT_GT(error, 0);
            EXPECT_LT(error, x.errorBound);
            break;
        // Rounding can lose exactly half a unit, when the sixteenth digit is a 5 with nothing
        // after it, so equality is allowed.
        case Accuracy::Rounded:
            EXPECT_GT(error, 0);
            EXPECT_LE(error, x.errorBound);
            break;
        }
    }
}

// ---- A number as long as the field takes ----------------------------------------------------

class HugeInputTest : public testing::TestWithParam<std::pair<const char16_t*, const char16_t*>> {};

TEST_P(HugeInputTest, IsSummarisedQuicklyAndBoundedly) {
    const auto [oldBase, newBase] = GetParam();
    const Base base = static_cast<Base>(StrToInt(oldBase).value());
    std::mt19937 random(32767);
    // 1 + 16382 + 1 + 16382 + 1 = 32767 characters. The first 1 keeps the integer part free of
    // leading zeros. The last keeps the fraction from ending in zeros, so its denominator is the
    // full 16383rd power of the old base.
    const std::string number =
        "1" + RandomDigits(random, base, 16382) + "," + RandomDigits(random, base, 16382) + "1";
    ASSERT_EQ(number.size(), 32767U);

    const auto start = std::chrono::steady_clock::now();
    const Explained e = Explain(oldBase, newBase, FromAscii(number));
    const std::vector<Text> lines = StepLines(e.explanation);
    const Text exact = ExactText(e.explanation);
    const Text summary = SummaryLine(e.explanation);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(3));

    // A line for each division or each place would make tens of thousands here, so this holds only
    // if steps are left out.
    EXPECT_LT(lines.size(), 150U);
    for (const Text& line : lines) {
        if (line.starts_with(u"Результат: ")) {
            continue; // the result itself, as long as it is
        }
        EXPECT_LT(line.size(), 2 * kMaxExpansionShown + 400) << ToUtf8(line.substr(0, 80));
    }
    EXPECT_LT(summary.size(), 300U) << ToUtf8(summary);
    EXPECT_NE(StepsText(e.explanation).find(u"… ещё "), Text::npos);

    // The ends of a summarised integer run are the ends of the result's integer part.
    const Expansion& x = e.explanation.exact;
    const std::string result = ToUtf8(e.conversion.result);
    const std::string integer = result.substr(0, result.find_first_of(",."));
    if (!x.integer.Complete()) {
        EXPECT_EQ(x.integer.length, integer.size());
        EXPECT_TRUE(integer.starts_with(x.integer.head));
        EXPECT_TRUE(integer.ends_with(x.integer.tail));
        EXPECT_NE(
            exact.find(u"в целой части " + IntToStr(static_cast<std::int64_t>(integer.size()))),
            Text::npos);
    }
    EXPECT_TRUE(x.hasFraction);
}

// A fraction that ends in base 16 also ends in base 2 and the other way round, while between 3 and
// 2 or 10 a fraction whose last digit is 1 must repeat, so the rows reach both kinds.
INSTANTIATE_TEST_SUITE_P(BasePairs, HugeInputTest,
                         testing::Values(std::pair{u"16", u"2"}, std::pair{u"3", u"2"},
                                         std::pair{u"10", u"3"}, std::pair{u"3", u"10"},
                                         std::pair{u"2", u"16"}),
                         [](const auto& row) {
                             return ToUtf8(row.param.first) + "_to_" + ToUtf8(row.param.second);
                         });

TEST(ExactTest, UncountedPeriodIsSaidToBeLong) {
    // 1/100003 has no finite decimal form, so no decimal text can give this value. The conversion
    // is built by hand, and RunConvert is not asked to read the text.
    const ConvertRequest request{u"10", u"2", u"1/100003"};
    const mpq_class value(1, 100'003);
    const Explanation e = ExplainConversion(request, {10, 2, value, ConvertFromDec(2, value)});
    EXPECT_FALSE(e.exact.periodLengthKnown);
    EXPECT_EQ(e.exact.period.head.size(), kRunEnds);
    EXPECT_TRUE(ToUtf8(ExactText(e)).ends_with("…) — период длиннее 10000 знаков"))
        << ToUtf8(ExactText(e));
}

TEST(HugeInputTest, LongPeriodIsGivenByItsLength) {
    // 1/3^k in base 2 has a period of 2·3^(k-1) digits.
    const std::string number = "0," + std::string(199, '0') + "1";
    const Explained e = Explain(u"3", u"2", FromAscii(number));
    const Expansion& x = e.explanation.exact;
    // The length is still exact although the digits cannot be listed; 2 · 3^199 is itself a number
    // of 96 digits.
    EXPECT_EQ(x.period.length, 2 * Power3(199));
    EXPECT_EQ(x.period.head.size(), kRunEnds);
    const Text exact = ExactText(e.explanation);
    // A count that long would swamp the sentence, so the text gives an approximate one marked with
    // ≈.
    EXPECT_NE(exact.find(u"…) — период из ≈"), Text::npos) << ToUtf8(exact);
    EXPECT_NE(SummaryLine(e.explanation).find(u", период из ≈"), Text::npos);
}

} // namespace
} // namespace radixel
