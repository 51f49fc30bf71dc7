/*
 * Checks the explanation of a conversion against the conversion it explains. Explain returns both,
 * so the tests can rebuild the value from the terms read and the result digits from the divisions
 * and multiplications, and compare them with what was really converted. Tables fix the exact
 * expansion, the accuracy and the summary line for chosen numbers, while the error bound is held
 * against the true distance between value and result. The last tests use numbers of 32,767
 * characters and very long periods, where the sheet and its texts must stay short.
 */
#include "engine/convertcommand.h"
#include "engine/decimal.h"
#include "engine/exact.h"
#include "engine/radix.h"
#include "explained.h"
#include "solution/explain.h"
#include "testing/rowname.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace radixel {
namespace {

using testing_explained::Explain;
using testing_explained::Explained;

// ---- The exact value and its one-line summary ----------------------------------------------

struct ExactCase {
    // Row name, used both in the test's name and in the failure message.
    const char* name;
    const char16_t* oldBase;
    const char16_t* newBase;
    const char16_t* number;
    // The true value and not the result: repeating digits stand in brackets and nothing is cut. A
    // tenth in base 2 runs 0,0 0011 0011 and so on, so it is written 0,0(0011).
    const char16_t* exact;
    // In these rows an inexact result is Rounded if the new base is 10 and CutOff in other bases,
    // where further digits are simply dropped.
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
    // Both sides are compared as UTF-8 so that a failure prints readable text and not a list of
    // UTF-16 units.
    EXPECT_EQ(ToUtf8(ExactText(e.explanation)), ToUtf8(c.exact));
    EXPECT_EQ(e.explanation.accuracy, c.accuracy);
    EXPECT_EQ(ToUtf8(SummaryLine(e.explanation)), ToUtf8(c.summary));
}

// The two threshold rows lie on either side of 10^-8. 16^-7 is 2^-28, about 3.7·10^-9, and gets no
// digit after the comma, while 16^-6 is 2^-24, about 6·10^-8, and gets the usual six.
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
                  u"0,0(0011) — обрезано после 6 цифр, период 0011"},
        ExactCase{"three_tenths_in_binary", u"10", u"2", u"0,3", u"0,0(1001)", Accuracy::CutOff,
                  u"0,0(1001) — обрезано после 6 цифр, период 1001"},
        ExactCase{"pre_period_in_base_6", u"10", u"6", u"0,1", u"0,0(3)", Accuracy::CutOff,
                  u"0,0(3) — обрезано после 6 цифр, период 3"},
        ExactCase{"pure_period_third_in_binary", u"3", u"2", u"0,1", u"0,(01)", Accuracy::CutOff,
                  u"0,(01) — обрезано после 6 цифр, период 01"},
        ExactCase{"hex_period", u"10", u"16", u"5,3", u"5,4(C)", Accuracy::CutOff,
                  u"5,4(C) — обрезано после 6 цифр, период C"},
        ExactCase{"below_threshold", u"16", u"2", u",0000001", u"0,0000000000000000000000000001",
                  Accuracy::CutOff, u"0,0000000000000000000000000001 — обрезано после 0 цифр"},
        ExactCase{"just_above_threshold", u"16", u"2", u",000001", u"0,000000000000000000000001",
                  Accuracy::CutOff, u"0,000000000000000000000001 — обрезано после 6 цифр"},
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
    // The number is still typed with a comma; the separator passed here only has to show in the
    // written expansion. 1,2 in base 3 is 1 + 2/3, hence 1.(6).
    const Explained e = Explain(u"3", u"10", u"1,2", u'.');
    EXPECT_EQ(ToUtf8(ExactText(e.explanation)), "1.(6)");
}

TEST(ExactTest, NegativeValueKeepsItsSign) {
    const ConvertRequest request{u"10", u"2", u"-0,1"};
    // The conversion is put together by hand here, without reading the text, so value and request
    // have to be kept in agreement. The two-argument constructor of mpq_class does not reduce the
    // fraction, so it must be given in lowest terms.
    const mpq_class value(-1, 10);
    const Explanation e = ExplainConversion(request, {10, 2, value, ConvertFromDec(2, value)});
    EXPECT_EQ(ToUtf8(ExactText(e)), "-0,0(0011)");
    EXPECT_TRUE(e.exact.negative);
    // The magnitude is cut off, so the error bound is the one of 0,1.
    EXPECT_EQ(e.accuracy, Accuracy::CutOff);
    EXPECT_EQ(std::get<RadixWriting>(e.writing).multiplications.size(), 6U);
    // Six binary digits were written, so the part dropped is less than one unit of the sixth, 2^-6
    // = 1/64. The sign plays no part in the bound.
    EXPECT_EQ(ErrorBound(e), mpq_class(1, 64));
    EXPECT_EQ(ToUtf8(SummaryLine(e)), "-0,0(0011) — обрезано после 6 цифр, период 0011");
}

TEST(ExactTest, ErrorBoundIsOneUnitOfTheLastDigitOrHalfOfTheFifteenth) {
    const Explained cut = Explain(u"10", u"2", u"0,1");
    EXPECT_EQ(std::get<RadixWriting>(cut.explanation.writing).multiplications.size(), 6U);
    EXPECT_EQ(ErrorBound(cut.explanation), mpq_class(1, 64));

    const Explained rounded = Explain(u"3", u"10", u"1,2");
    // 1,(6) has one digit before the comma, so fifteen significant digits leave fourteen after it.
    // The last one is worth 10^-14, and rounding misses by at most half of that.
    EXPECT_EQ(ErrorBound(rounded.explanation),
              mpq_class(1, 2) * mpq_class(1, mpz_class("100000000000000")));

    const Explained exact = Explain(u"16", u"2", u"A,8");
    EXPECT_EQ(ErrorBound(exact.explanation), 0);

    // Stopped at the threshold after one digit: at most 10^-8 of that digit's unit.
    const Explained threshold = Explain(u"10", u"2", u"0,5000000001");
    // Doubling 0,5000000001 gives the digit 1 and leaves 2·10^-10, which is under the threshold,
    // so writing stops. That digit is worth 1/2, and 10^-8 of it is 1/200,000,000.
    EXPECT_EQ(ErrorBound(threshold.explanation), mpq_class(1, 200'000'000));
}

// ---- The explanation against the result it explains ----------------------------------------

// The value a result text shows: digits in its base, in base 10 maybe with an exponent.
mpq_class ShownValue(const Text& result, Base base) {
    const std::size_t e = result.find(u'E');
    // The sign is taken off first and put back at the end, so ConvertToDec is given the magnitude
    // only.
    const bool negative = result.starts_with(u"-");
    // The length has to shrink by the sign as well: in -1,5E-5 the E is at 4, and 4 - 1 = 3
    // characters give 1,5.
    const Text digits =
        result.substr(negative ? 1 : 0, e == Text::npos ? Text::npos : e - negative);
    mpq_class value = ConvertToDec(digits, base);
    if (e != Text::npos) {
        value *= SignedPower(10, std::stoll(ToUtf8(result.substr(e + 1))));
    }
    // GMP's minus yields an expression object and not a number. The conversion gives both branches
    // the same type.
    return negative ? mpq_class(-value) : value;
}

// Adds digit times base to the place, with negative places after the comma: C,C in base 16 is
// 12·16^0 + 12·16^-1 = 12,75. Only the shown terms are added, so the sum equals the value only if
// the list leaves out nothing but zeros, as for numbers as short as the rows below.
mpq_class ValueOfTerms(const StepList<PlaceTerm>& terms, Base base) {
    mpq_class sum = 0;
    for (const PlaceTerm& term : terms.shown) {
        sum += term.digit * SignedPower(base, term.place);
    }
    return sum;
}

// No expected output is given, because the test compares the explanation with the conversion made
// from the same input. A new row therefore needs just two bases and a number.
struct AgreeCase {
    int oldBase;
    int newBase;
    const char16_t* number;
};

void PrintTo(const AgreeCase& c, std::ostream* os) {
    *os << ToUtf8(c.number) << " from " << c.oldBase << " to " << c.newBase;
}

class ExplanationAgreesTest : public testing::TestWithParam<AgreeCase> {};

// Follows the conversion in its own order: the terms against the value read, the steps against the
// result's digits, then the accuracy against the real error. The expected side comes from the
// conversion and its result text, so a step that is wrong but consistent with its neighbours is
// still caught.
TEST_P(ExplanationAgreesTest, StepsAddUpToTheValueAndTheResultDigits) {
    const AgreeCase& c = GetParam();
    const auto newBase = static_cast<Base>(c.newBase);
    const Explained e = Explain(IntToStr(c.oldBase), IntToStr(c.newBase), c.number);
    const Explanation& x = e.explanation;
    const mpq_class& value = e.conversion.value;

    // The terms of the places add up to the value read.
    ASSERT_EQ(x.reading.has_value(), c.oldBase != 10);
    // A number typed in base 10 has no reading step, which the assertion above fixes.
    if (x.reading) {
        EXPECT_EQ(ValueOfTerms(x.reading->integerTerms, x.oldBase) +
                      ValueOfTerms(x.reading->fractionTerms, x.oldBase),
                  value);
        // So do the terms of the sum, every one written or only the zeros left out.
        const PlaceSum& sum = x.reading->sum;
        // With terms left out, the head alone cannot add up to the value, so the sum is compared
        // only when it is whole.
        if (sum.leftOut == 0) {
            EXPECT_EQ(ValueOfTerms({sum.head, sum.head.size()}, x.oldBase), value);
        }
    }
    EXPECT_EQ(x.integerPart + x.fractionPart, abs(value));

    ASSERT_EQ(std::holds_alternative<DecimalWriting>(x.writing), c.newBase == 10);
    if (const auto* radix = std::get_if<RadixWriting>(&x.writing)) {
        // The remainders from the last to the first, then the digits of the products, spell the
        // result; each product is its fraction times the base, and the next fraction is what
        // the product leaves after its digit.
        // A long ladder shows the ends of its divisions: the digits between stand as "?".
        const StepList<DivisionStep> divisions = LadderDivisions(x);
        const std::size_t total = divisions.total;
        // Division i yields the digit i places from the right, so it lands at total - 1 - i. For
        // 11 in base 2 the remainders 1, 1, 0, 1 fill positions 3, 2, 1, 0 and spell 1011.
        std::string digits(total, '?');
        std::string expected = ToUtf8(e.conversion.result);
        // The integer digits are the first total characters of the result, so the same index hides
        // the same digits on the expected side. Characters from the comma on are left as they are.
        for (std::size_t i = 0; i < total; ++i) {
            expected[total - 1 - i] = kStepRun.Shown(i, total) ? expected[total - 1 - i] : '?';
        }
        for (const DivisionStep& step : divisions.shown) {
            EXPECT_EQ(step.dividend, step.quotient * newBase + step.remainder);
            digits[total - 1 - step.index] = DigitChar(step.remainder);
        }
        // A run is either shown whole or by its two ends of equal length, and nothing in between
        // is allowed.
        EXPECT_EQ(divisions.shown.size(), kStepRun.Whole(total) ? total : 2 * kStepRun.ends);
        // A ladder without divisions spells nothing, yet the result still has its 0 before the
        // comma.
        if (digits.empty()) {
            digits = "0";
        }
        if (x.exact.hasFraction) {
            digits.push_back(',');
            // Carries the fraction from step to step. For 5,3 into base 16, 0,3·16 = 4,8 gives 4
            // and leaves 0,8; then 0,8·16 = 12,8 gives C and leaves 0,8 again, which is why C
            // repeats.
            mpq_class fraction = x.fractionPart;
            for (const MultiplicationStep& step : radix->multiplications) {
                EXPECT_EQ(step.fraction, fraction);
                EXPECT_EQ(step.product, step.fraction * newBase);
                digits.push_back(DigitChar(step.digit));
                fraction = step.product - step.digit;
            }
            // What remains after the last product is the part the result lost, or zero if the
            // fraction came to its end.
            EXPECT_EQ(radix->fractionLeft, fraction);
        }
        EXPECT_EQ(digits, expected);
    }

    // The accuracy and its bound describe how far the result lies from the value.
    EXPECT_EQ(ResultValue(x), ShownValue(e.conversion.result, newBase));
    // Measured from the result's text and the exact value, independently of how ErrorBound arrives
    // at its number.
    const mpq_class error = abs(value - ShownValue(e.conversion.result, newBase));
    switch (x.accuracy) {
    case Accuracy::Exact:
        EXPECT_EQ(error, 0);
        EXPECT_EQ(ErrorBound(x), 0);
        break;
    case Accuracy::CutOff:
        // An error of zero would mean the result is exact and was labelled wrongly, so the
        // accuracy is checked from below as well.
        EXPECT_GT(error, 0);
        EXPECT_LE(error, ErrorBound(x));
        break;
    case Accuracy::Rounded:
        EXPECT_GT(error, 0);
        // The bound itself may be reached, because a tie lies exactly half a unit away:
        // 9999999999999995 has a single 5 after its fifteenth digit.
        EXPECT_LE(error, ErrorBound(x));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, ExplanationAgreesTest,
    testing::Values(AgreeCase{10, 2, u"11"}, AgreeCase{10, 3, u"0"}, AgreeCase{16, 2, u"C,C"},
                    AgreeCase{16, 2, u"FFFFFFFFFFFFFFF,8"}, AgreeCase{10, 2, u"0,1"},
                    AgreeCase{10, 16, u"5,3"}, AgreeCase{3, 2, u"1,1"}, AgreeCase{13, 11, u"C,C"},
                    AgreeCase{2, 8, u",1"}, AgreeCase{7, 5, u"6543210,0123456"},
                    // The writer's threshold: from the start, and after one digit.
                    AgreeCase{16, 2, u",0000001"}, AgreeCase{10, 2, u"0,5000000001"},
                    AgreeCase{10, 16, u"1,000000001"},
                    // Decimal targets: exact, rounded down, rounded up, rounded up with a carry.
                    AgreeCase{16, 10, u"A,8"}, AgreeCase{16, 10, u",000001"},
                    AgreeCase{3, 10, u"1,2"}, AgreeCase{10, 10, u"9999999999999995"},
                    AgreeCase{10, 10, u"0,00009"}, AgreeCase{12, 10, u"B,BBBBBBBBBBBBBBBBBBBB"}),
    [](const testing::TestParamInfo<AgreeCase>& row) {
        // The bases belong in the name because a number can occur in more than one row: C,C is
        // converted from base 16 and from base 13, and test names must differ.
        return testing_names::RowName(row.param.number) + "_" + std::to_string(row.param.oldBase) +
               "_to_" + std::to_string(row.param.newBase);
    });

// ---- A number as long as the field takes ----------------------------------------------------

std::string RandomDigits(std::mt19937& random, Base base, int count) {
    // The generator is passed by reference and moves on, so two calls give different digits. The
    // distribution includes both of its ends, hence base - 1.
    std::string digits;
    for (int i = 0; i < count; ++i) {
        digits.push_back(DigitChar(std::uniform_int_distribution<int>(0, base - 1)(random)));
    }
    return digits;
}

class HugeInputTest : public testing::TestWithParam<std::pair<int, int>> {};

// How fast this is, is the benchmarks' business (bench/engine); here, that it stays small.
TEST_P(HugeInputTest, IsSummarisedBoundedlyOnTheSheet) {
    const auto [oldBase, newBase] = GetParam();
    const auto base = static_cast<Base>(oldBase);
    // The seed is fixed, but the distribution's output may vary between standard libraries. The
    // limits below are therefore written to hold for any digits.
    std::mt19937 random(32767);
    // 1 + 16,382 + 1 + 16,382 + 1 = 32,767 characters. The outer ones keep the number at full
    // length, as no zero stands at either end, and 1 is a digit in every base.
    const std::string number =
        "1" + RandomDigits(random, base, 16382) + "," + RandomDigits(random, base, 16382) + "1";
    ASSERT_EQ(number.size(), 32767U);

    const Explained e = Explain(IntToStr(oldBase), IntToStr(newBase), FromAscii(number));
    const sheet::Sheet solution = sheet::BuildSheet(e.explanation);
    const std::string text = sheet::RenderText(solution);
    const Text exact = ExactText(e.explanation);
    const Text summary = SummaryLine(e.explanation);

    // The task, at most four steps, the answer and the check.
    EXPECT_LE(solution.blocks.size(), 7U);
    for (const sheet::Block& block : solution.blocks) {
        EXPECT_LE(block.rows, 60) << block.title;
        EXPECT_LT(block.cells.size(), 300U) << block.title;
        EXPECT_LT(block.lines.size(), 12U) << block.title;
    }
    // Every line, the answer too, is summarised; the longest is the exact value's.
    std::size_t lines = 0;
    // Each line must end in a newline, the last one too. The assertion also protects the loop:
    // npos + 1 wraps to 0, and the scan would start over for ever.
    for (std::size_t at = 0; at < text.size(); ++lines) {
        const std::size_t end = text.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        const Text line = FromUtf8(text.substr(at, end - at));
        // Counted in UTF-16 units after converting back, because in UTF-8 a Cyrillic letter takes
        // two bytes and the ellipsis three.
        EXPECT_LT(line.size(), 2 * kMaxExpansionShown + 400) << ToUtf8(line.substr(0, 80));
        at = end + 1;
    }
    EXPECT_LT(lines, 150U);
    EXPECT_LT(text.size(), 100'000U);
    EXPECT_LT(summary.size(), 300U) << ToUtf8(summary);
    EXPECT_NE(text.find("…"), std::string::npos);

    // The ends of a summarised integer run are the ends of the result's integer part.
    const Expansion& x = e.explanation.exact;
    const std::string result = ToUtf8(e.conversion.result);
    const std::string integer = result.substr(0, result.find_first_of(",."));
    if (!x.integer.Complete()) {
        EXPECT_EQ(x.integer.length, CountAsMpz(integer.size()));
        EXPECT_TRUE(integer.starts_with(x.integer.head));
        EXPECT_TRUE(integer.ends_with(x.integer.tail));
        EXPECT_NE(
            exact.find(u"в целой части " + IntToStr(static_cast<std::int64_t>(integer.size()))),
            Text::npos);
    }
    EXPECT_TRUE(x.hasFraction);
}

// Between 16 and 2 the fraction ends, since one base is a power of the other. In the remaining
// three pairs it repeats, because the old base has a prime factor that the new one lacks.
INSTANTIATE_TEST_SUITE_P(BasePairs, HugeInputTest,
                         testing::Values(std::pair{16, 2}, std::pair{3, 2}, std::pair{10, 3},
                                         std::pair{3, 10}, std::pair{2, 16}),
                         testing_names::BasePairName());

TEST(ExactTest, UncountedPeriodIsSaidToBeLong) {
    const ConvertRequest request{u"10", u"2", u"1/100003"};
    // No finite decimal has this value, so the conversion is built by hand again. 100003 is prime,
    // so the length of the period divides 100002. The explanation stops counting before it gets
    // there, but still shows the period's first digits.
    const mpq_class value(1, 100'003);
    const Explanation e = ExplainConversion(request, {10, 2, value, ConvertFromDec(2, value)});
    EXPECT_FALSE(e.exact.periodLengthKnown);
    EXPECT_EQ(e.exact.period.head.size(), kRunEnds);
    EXPECT_TRUE(ToUtf8(ExactText(e)).ends_with("…) — период длиннее 10000 цифр"))
        << ToUtf8(ExactText(e));
}

TEST(HugeInputTest, LongPeriodIsGivenByItsLength) {
    // 1/3^k in base 2 has a period of 2·3^(k-1) digits.
    const std::string number = "0," + std::string(199, '0') + "1";
    const Explained e = Explain(u"3", u"2", FromAscii(number));
    const Expansion& x = e.explanation.exact;
    // The 1 stands in the 200th place, so the value is 1/3^200 and the period has 2·3^199 digits.
    // That length is itself a number of 96 digits, so it is compared as a big integer, and it
    // cannot be found by walking through the digits.
    EXPECT_EQ(x.period.length, 2 * Power(3, 199));
    EXPECT_EQ(x.period.head.size(), kRunEnds);
    const Text exact = ExactText(e.explanation);
    // Both texts give such a length as an approximation, marked by the sign ≈, as the full number
    // would swamp the line.
    EXPECT_NE(exact.find(u"…) — период из ≈"), Text::npos) << ToUtf8(exact);
    EXPECT_NE(SummaryLine(e.explanation).find(u", период из ≈"), Text::npos);
}

} // namespace
} // namespace radixel
