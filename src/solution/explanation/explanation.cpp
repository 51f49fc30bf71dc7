#include "solution/explanation/explanation.h"

#include "engine/exact.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace radixel {

namespace {

// Compared as bytes, by memcmp: char16_t's own comparison goes unit by unit.
bool SameUnits(TextView a, TextView b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// The indices a list of total steps shows: all of a short list, the ends of a long one.
std::vector<std::size_t> ShownIndices(std::size_t total) {
    std::vector<std::size_t> indices;
    ForEachShown(
        kStepRun, total, [&](std::uint64_t i) { indices.push_back(static_cast<std::size_t>(i)); },
        [] {});
    return indices;
}

// The digits are checked ones: a code unit outside the alphabet cannot occur, and counts as 0.
PlaceTerm TermOf(std::size_t index, char16_t digit, std::int64_t place) {
    return {index, static_cast<char>(digit), std::max(DigitValue(digit), 0), place};
}

// The terms of one run of digits; the first digit's place is firstPlace, each next one lower.
StepList<PlaceTerm> TermsOf(TextView digits, std::int64_t firstPlace) {
    StepList<PlaceTerm> terms;
    terms.total = digits.size();
    for (const std::size_t i : ShownIndices(digits.size())) {
        terms.shown.push_back(TermOf(i, digits[i], firstPlace - static_cast<std::int64_t>(i)));
    }
    return terms;
}

TextView WithoutSign(TextView number) {
    return number.substr(!number.empty() && number.front() == u'-' ? 1 : 0);
}

// The digits of a number with their places, the last integer digit at place 0.
class PlacedDigits {
public:
    explicit PlacedDigits(const NumberParts& parts) : parts_(parts) {}

    std::size_t Size() const { return parts_.integer.size() + parts_.fraction.size(); }
    const NumberParts& Parts() const { return parts_; }
    PlaceTerm TermAt(std::size_t i) const {
        const std::size_t integers = parts_.integer.size();
        const char16_t c = i < integers ? parts_.integer[i] : parts_.fraction[i - integers];
        return TermOf(i, c, static_cast<std::int64_t>(integers) - 1 - static_cast<std::int64_t>(i));
    }

private:
    NumberParts parts_;
};

// Found by scanning the digits, not by listing every term.
PlaceSum SumOf(const PlacedDigits& digits) {
    PlaceSum sum;
    const std::size_t size = digits.Size();
    sum.zerosDropped = size > kAllTermsUpTo;
    const auto kept = [&](std::size_t i) {
        return !sum.zerosDropped || digits.TermAt(i).digit != 0;
    };
    // The digits are checked ones, so a zero term is a "0": counted in one pass over the text
    // rather than term by term.
    const NumberParts& parts = digits.Parts();
    sum.zeros = CountCodeUnit(parts.integer, u'0') + CountCodeUnit(parts.fraction, u'0');
    const std::uint64_t count = sum.zerosDropped ? size - sum.zeros : size;
    const std::size_t headCount = kSumRun.Whole(count) ? count : kSumRun.ends;
    for (std::size_t i = 0; i < size && sum.head.size() < headCount; ++i) {
        if (kept(i)) {
            sum.head.push_back(digits.TermAt(i));
        }
    }
    if (!kSumRun.Whole(count)) {
        sum.leftOut = kSumRun.LeftOut(count);
        for (std::size_t i = size; i-- > 0 && sum.tail.size() < kSumRun.ends;) {
            if (kept(i)) {
                sum.tail.insert(sum.tail.begin(), digits.TermAt(i));
            }
        }
    }
    return sum;
}

PlaceReading ReadPlaces(TextView number) {
    const NumberParts parts = SplitNumber(number);
    return {TermsOf(parts.integer, static_cast<std::int64_t>(parts.integer.size()) - 1),
            TermsOf(parts.fraction, -1), SumOf(PlacedDigits(parts))};
}

StepList<DivisionStep> DivisionsOf(const mpz_class& whole, Base base, std::size_t count) {
    StepList<DivisionStep> divisions;
    divisions.total = count;
    mpz_class dividend = whole;
    std::size_t next = 0;
    for (const std::size_t i : ShownIndices(count)) {
        if (i != next) {
            // The ladder's last rows: a short quotient of a long number, not a division of it.
            dividend = ScaledQuotientIn(whole, 1, -static_cast<std::int64_t>(i), base);
        }
        mpz_class quotient;
        int remainder = 0;
        if (const unsigned bits = BitsPerDigit(base); bits != 0) {
            // A power of two divides the non-negative dividend by a shift and leaves its low
            // bits: one pass over the limbs of a million-digit number, no division in each.
            mpz_tdiv_q_2exp(quotient.get_mpz_t(), dividend.get_mpz_t(), bits);
            remainder = static_cast<int>(mpz_getlimbn(dividend.get_mpz_t(), 0) & (base - 1U));
        } else {
            remainder =
                static_cast<int>(mpz_tdiv_q_ui(quotient.get_mpz_t(), dividend.get_mpz_t(), base));
        }
        // Each row keeps its own dividend and quotient; the quotient goes on as the next
        // dividend, so of the two numbers of a million digits only one is copied.
        divisions.shown.push_back({i, std::move(dividend), quotient, remainder});
        dividend = std::move(quotient);
        next = i + 1;
    }
    return divisions;
}

// What the loop has left, remainder/den, in lowest terms. The loop started from a fraction in
// lowest terms and has multiplied it by base^written modulo den, so any factor the two share
// divides base^written, at most 16^6: the gcd with that word is one pass over den, where the
// gcd of two numbers of a million digits would take a second.
mpq_class LowestTerms(const mpz_class& remainder, const mpz_class& den, Base base, int written) {
    if (remainder == 0) {
        return 0;
    }
    unsigned long power = 1;
    for (int i = 0; i < written; ++i) {
        power *= base;
    }
    const unsigned long common = mpz_gcd_ui(nullptr, den.get_mpz_t(), power);
    mpq_class fraction;
    mpz_divexact_ui(fraction.get_num_mpz_t(), remainder.get_mpz_t(), common);
    mpz_divexact_ui(fraction.get_den_mpz_t(), den.get_mpz_t(), common);
    return fraction;
}

// The writer's own fraction loop, each of its turns kept; the fraction it starts from is in
// lowest terms.
void MultiplyFraction(RadixWriting& writing, mpz_class remainder, const mpz_class& den, Base base) {
    FractionDigitLoop loop(std::move(remainder), den, base);
    const auto left = [&] { return LowestTerms(loop.Remainder(), den, base, loop.Written()); };
    // What one turn leaves is what the next starts from: each is brought to lowest terms once.
    mpq_class fraction = left();
    while (!loop.Done()) {
        MultiplicationStep step{std::move(fraction), 0, 0};
        step.digit = loop.Next();
        fraction = left();
        // The product is read off the loop, digit and what is left, not worked out again.
        step.product = fraction + step.digit;
        writing.multiplications.push_back(std::move(step));
    }
    writing.fractionLeft = std::move(fraction);
    writing.stop = loop.Stop();
}

RadixWriting WriteInBase(const Explanation& explanation) {
    RadixWriting writing;
    const Base base = explanation.newBase;
    const mpq_class& fraction = explanation.fractionPart;
    if (sgn(fraction) != 0) {
        MultiplyFraction(writing, fraction.get_num(), fraction.get_den(), base);
    }
    return writing;
}

DecimalWriting WriteInDecimal(const mpq_class& value) {
    if (sgn(value) == 0) {
        return {};
    }
    return {RoundToSignificantDigits(abs(value))};
}

void SetAccuracy(Explanation& explanation) {
    if (const auto* radix = std::get_if<RadixWriting>(&explanation.writing)) {
        if (radix->stop != FractionStop::NothingLeft) {
            explanation.accuracy = Accuracy::CutOff;
        }
        return;
    }
    const auto& rounding = std::get<DecimalWriting>(explanation.writing).rounding;
    if (rounding && !rounding->exact) {
        explanation.accuracy = Accuracy::Rounded;
    }
}

// The magnitude of the result, from the steps that wrote it rather than from its text: the
// integer part and the digits of the products, or the rounded significant digits.
mpq_class ValueWritten(const Explanation& explanation, const RadixWriting& writing) {
    mpq_class value = explanation.integerPart;
    mpq_class unit = 1;
    for (const MultiplicationStep& step : writing.multiplications) {
        unit /= explanation.newBase;
        value += step.digit * unit;
    }
    return value;
}

mpq_class ValueWritten(const Explanation& /*explanation*/, const DecimalWriting& writing) {
    if (!writing.rounding) {
        return 0;
    }
    const DecimalRounding& rounding = *writing.rounding;
    return mpz_class(rounding.digits, 10) *
           SignedPower(10,
                       rounding.digitsExponent - static_cast<std::int64_t>(rounding.digits.size()));
}

} // namespace

Explanation ExplainConversion(const ConvertRequest& request, const Conversion& conversion) {
    return ExplainConversion(request, Conversion(conversion));
}

Explanation ExplainConversion(const ConvertRequest& request, Conversion&& conversion) {
    Explanation explanation;
    explanation.number = AsciiUpper(request.number);
    if (!SameUnits(explanation.number, request.number)) {
        explanation.typed = Text(request.number);
    }
    explanation.oldBase = conversion.oldBase;
    explanation.newBase = conversion.newBase;
    explanation.decimalSeparator = request.decimalSeparator;
    // Taken over: for a result of millions of digits a copy costs as much as a step.
    explanation.value = std::move(conversion.value);
    explanation.result = std::move(conversion.result);

    ValueParts parts = SplitValue(explanation.value);
    explanation.integerPart = std::move(parts.integer);
    // remainder/den shares no factor, as the value's num/den does not: no gcd to take.
    explanation.fractionPart.get_num() = std::move(parts.remainder);
    explanation.fractionPart.get_den() = explanation.value.get_den();

    if (explanation.oldBase != kDecimalBase) {
        // The places are those of the magnitude: a sign takes none.
        explanation.reading = ReadPlaces(WithoutSign(explanation.number));
    }
    if (explanation.newBase != kDecimalBase) {
        explanation.resultReading = ReadPlaces(WithoutSign(explanation.result));
    }
    explanation.exact = ExpandValue(explanation.value, explanation.newBase);
    explanation.periodLength = WordedCount(explanation.exact.period.length);
    if (explanation.newBase == kDecimalBase) {
        explanation.writing = WriteInDecimal(explanation.value);
    } else {
        explanation.writing = WriteInBase(explanation);
    }
    SetAccuracy(explanation);
    return explanation;
}

mpq_class ResultValue(const Explanation& explanation) {
    mpq_class value =
        std::visit([&](const auto& writing) { return ValueWritten(explanation, writing); },
                   explanation.writing);
    if (sgn(explanation.value) < 0) {
        value = -value;
    }
    return value;
}

std::size_t LadderLength(const Explanation& explanation) {
    // The expansion has counted the integer digits already; 0 takes no division.
    return explanation.integerPart == 0
               ? 0
               : static_cast<std::size_t>(explanation.exact.integer.length.get_ui());
}

StepList<DivisionStep> LadderDivisions(const Explanation& explanation) {
    return DivisionsOf(explanation.integerPart, explanation.newBase, LadderLength(explanation));
}

mpq_class ErrorBound(const Explanation& explanation) {
    switch (explanation.accuracy) {
    case Accuracy::Exact:
        return 0;
    case Accuracy::CutOff: {
        // Below one unit of the last digit written, and where the loop stopped at its
        // threshold, at most 10^-8 of that unit.
        const auto& radix = std::get<RadixWriting>(explanation.writing);
        const auto written = static_cast<unsigned long>(radix.multiplications.size());
        mpq_class bound(1, Power(explanation.newBase, written));
        if (radix.stop == FractionStop::Threshold) {
            bound /= kThresholdScale;
        }
        return bound;
    }
    case Accuracy::Rounded:
        // At most half a unit of the fifteenth significant digit.
        return mpq_class(1, 2) *
               SignedPower(10, std::get<DecimalWriting>(explanation.writing).rounding->exponent -
                                   kDecimalDigits);
    }
    return 0;
}

} // namespace radixel
