#pragma once

#include "engine/convertcommand.h"
#include "engine/decimal.h"
#include "engine/radix.h"
#include "engine/text.h"
#include "solution/explanation/numbertext.h"
#include "solution/explanation/period.h"
#include "solution/explanation/runends.h"

#include <cstddef>
#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <variant>
#include <vector>

// How a conversion came about, step by step, and the exact value behind its result. Everything
// here is worked out again from the exact value the Convert command went through, along the
// writers' own loop and rounding, so the explanation cannot disagree with the result it explains.
// sheetbuilder.h lays it out as a worked solution; explaintext.h words its exact value.
namespace radixel {

// The one policy for long runs of steps: the divisions of a ladder, the digits of a number with
// their places, a row of bit groups. Longer than the limit, they keep their first and last ten.
inline constexpr RunEnds kStepRun{40, 10};
// The terms of a sum, digit × base^place, in one formula.
inline constexpr RunEnds kSumRun{12, 6};
// A number of up to this many digits has every term of its sum written, zeros too; a longer one
// only the terms that are not zero.
inline constexpr std::size_t kAllTermsUpTo = 16;

// A list of steps; long lists keep their first and last steps, each knowing its index.
template <typename Step> struct StepList {
    std::vector<Step> shown;
    std::size_t total = 0;
};

// A digit of the source number and its place: it adds digit × base^place.
struct PlaceTerm {
    std::size_t index; // position in its list, counted from the first term
    char digitChar;
    int digit;
    std::int64_t place;
};

// The terms a sum of places writes: every term of a short number, only those that are not zero
// of a long one, and of those the ends when they are too many.
struct PlaceSum {
    std::vector<PlaceTerm> head;
    std::vector<PlaceTerm> tail; // after the "…"; empty when nothing is left out
    std::uint64_t leftOut = 0;   // terms between head and tail
    std::uint64_t zeros = 0;     // zero digits of the number
    bool zerosDropped = false;
};

// Reading a number written in a base other than 10: its digits with their places, a part at a
// time, and the terms of the sum they make.
struct PlaceReading {
    StepList<PlaceTerm> integerTerms;
    StepList<PlaceTerm> fractionTerms;
    PlaceSum sum;
};

// One division of the integer part: dividend = quotient × base + remainder.
struct DivisionStep {
    std::size_t index;
    mpz_class dividend;
    mpz_class quotient;
    int remainder;
};

// One turn of the writer's fraction loop: fraction × base = product, whose integer part is the
// digit.
struct MultiplicationStep {
    mpq_class fraction;
    mpq_class product;
    int digit;
};

// Writing in a base other than 10: the fraction multiplied by the base until the writer's loop
// stops. The integer part's divisions are worked out when asked (LadderDivisions).
struct RadixWriting {
    std::vector<MultiplicationStep> multiplications;
    FractionStop stop = FractionStop::NothingLeft;
    mpq_class fractionLeft; // what the last multiplication left
};

// Writing in base 10: the rounding to 15 significant digits; nothing for the value 0.
struct DecimalWriting {
    std::optional<DecimalRounding> rounding;
};

// How the shown result relates to the exact value.
enum class Accuracy { Exact, CutOff, Rounded };

struct Explanation {
    Text number; // the number as read, upper-cased
    // The number as it stands in its field, only where that is not `number` (lower-case
    // letters): a million digits are not kept twice. TypedNumber reads either.
    Text typed;
    Base oldBase = kDecimalBase;
    Base newBase = kDecimalBase;
    char16_t decimalSeparator = u',';
    mpq_class value;
    Text result;
    // The magnitude split as the writer splits it.
    mpz_class integerPart;
    mpq_class fractionPart;

    // Nothing for a decimal number, whose value is read as it stands.
    std::optional<PlaceReading> reading;
    // The result's magnitude read back the same way, for the check; nothing for a decimal one.
    std::optional<PlaceReading> resultReading;
    std::variant<RadixWriting, DecimalWriting> writing;

    Expansion exact;
    // The period's length worded once: the notes, the tooltip and the sheet all say it.
    WordedCount periodLength;
    Accuracy accuracy = Accuracy::Exact;
};

// The number as it stands in its field, echoed back to the user.
inline TextView TypedNumber(const Explanation& explanation) {
    return explanation.typed.empty() ? TextView(explanation.number) : TextView(explanation.typed);
}

// Explains a conversion the Convert command has just made from this request; the second takes
// over the conversion's value and result rather than copying them.
Explanation ExplainConversion(const ConvertRequest& request, const Conversion& conversion);
Explanation ExplainConversion(const ConvertRequest& request, Conversion&& conversion);

// The two values below are worked out when asked for, not with the explanation: for a rounded
// decimal result of a million digits each is a power of ten of as many digits, which the sheet
// does without.

// The value the result stands for, from the steps that wrote it rather than from its text.
mpq_class ResultValue(const Explanation& explanation);

// The integer part divided by the new base, the remainders its digits: the ladder's first and
// last divisions. Worked out when asked: they hold numbers as long as the integer part, which
// only the ladder and the check of its digits read, not the bit groups nor the expanded form.
StepList<DivisionStep> LadderDivisions(const Explanation& explanation);
// The number of those divisions, one per digit of the integer part, none for 0.
std::size_t LadderLength(const Explanation& explanation);

// The error of the shown result is below this bound (cut off after six digits) or at most this
// bound (cut off at the loop's threshold, or rounded); zero for an exact result.
mpq_class ErrorBound(const Explanation& explanation);

} // namespace radixel
