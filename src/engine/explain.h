#pragma once

#include "engine/convertcommand.h"
#include "engine/decimal.h"
#include "engine/radix.h"
#include "engine/text.h"

#include <cstddef>
#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string>
#include <vector>

// How a conversion came about, step by step, and the exact value behind its result. Everything
// here is worked out again from the exact value the Convert command went through, so the
// explanation cannot disagree with the result it explains.
namespace radixel {

// Periods longer than this are shown by their first digits and their length.
inline constexpr std::size_t kMaxPeriodShown = 64;
// Integer and pre-period digit runs longer than this are shown by their ends and their length.
inline constexpr std::size_t kMaxExpansionShown = 10'000;
// Digits kept at each end of a run that is too long to show.
inline constexpr std::size_t kRunEnds = 32;
// Step lists longer than this show their first and last kStepEnds steps only.
inline constexpr std::size_t kMaxStepsShown = 64;
inline constexpr std::size_t kStepEnds = 10;

// Digits of the target base, "0"-"9" and "A"-"F". A complete run holds every digit in head; a run
// too long to show keeps its first digits in head and, for runs that have an end, its last
// digits in tail.
struct DigitRun {
    std::string head;
    std::string tail;
    mpz_class length = 0;

    bool Complete() const { return length == head.size(); }
};

// The value written out without an end: integer digits, the fraction digits before the period
// and the period, which is empty when the fraction ends.
struct Expansion {
    bool negative = false;
    DigitRun integer;
    DigitRun prePeriod;
    DigitRun period;
    bool hasFraction = false;
    // False only when the period is longer than kMaxExpansionShown and its length could not be
    // worked out from the denominator's prime factors.
    bool periodLengthKnown = true;
};

// A digit of the source number and its place: it adds digit × base^place.
struct PlaceTerm {
    std::size_t index; // position in its list, counted from the first term
    char digitChar;
    int digit;
    std::int64_t place;
};

// One division of the integer part: dividend = quotient × base + remainder.
struct DivisionStep {
    std::size_t index;
    mpz_class dividend;
    mpz_class quotient;
    int remainder;
};

// One multiplication of the fraction: fraction × base = product, whose integer part is the digit.
struct MultiplicationStep {
    mpq_class fraction;
    mpq_class product;
    int digit;
};

// A list of steps; long lists keep their first and last steps, each knowing its index.
template <typename Step> struct StepList {
    std::vector<Step> shown;
    std::size_t total = 0;
};

// How the shown result relates to the exact value.
enum class Accuracy { Exact, CutOff, Rounded };

struct Explanation {
    Text number; // the number as read, upper-cased
    Base oldBase = 10;
    Base newBase = 10;
    char16_t decimalSeparator = u',';
    mpq_class value;
    Text result;

    // Reading a non-decimal number: the terms of its integer and fraction places.
    StepList<PlaceTerm> integerTerms;
    StepList<PlaceTerm> fractionTerms;

    // Writing in a non-decimal base.
    StepList<DivisionStep> divisions;
    DigitRun integerDigits; // the remainders from the last to the first
    std::vector<MultiplicationStep> multiplications;
    FractionStop stop = FractionStop::NothingLeft;
    mpq_class fractionLeft; // what the last multiplication left

    // Writing in base 10 a value other than 0.
    DecimalRounding rounding;

    Expansion exact;
    Accuracy accuracy = Accuracy::Exact;
    int shownFractionDigits = 0; // of a cut-off result
    // The error of the shown result is below this bound (cut off) or at most this bound
    // (rounded); zero for an exact result.
    mpq_class errorBound;
};

// Explains a conversion the Convert command has just made from this request.
Explanation ExplainConversion(const ConvertRequest& request, const Conversion& conversion);

// The steps as lines of text, none of them empty.
std::vector<Text> StepLines(const Explanation& explanation);
// The same lines, each ended by "\n".
Text StepsText(const Explanation& explanation);

// The exact value in the target base, a repeating period in parentheses: "0,0(0011)". Digit runs
// too long to show are cut short with "…" and their lengths follow.
Text ExactText(const Explanation& explanation);

// One line for a tooltip: the exact value and whether the result is exact, cut off or rounded,
// with the period where there is one.
Text SummaryLine(const Explanation& explanation);

// The length of the period of a fraction in lowest terms with this denominator, written in the
// base: the order of base modulo the denominator's part prime to it; 0 when the fraction ends.
// Nothing when the denominator has a prime factor above 13 and the period is longer than
// kMaxExpansionShown, so that its length is not worked out.
std::optional<mpz_class> PeriodLength(const mpz_class& denominator, Base base);

// The number of fraction digits before the period of a fraction with this denominator.
std::uint64_t PrePeriodLength(const mpz_class& denominator, Base base);

} // namespace radixel
