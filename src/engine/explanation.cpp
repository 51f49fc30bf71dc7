/*
 * Retells a finished conversion as the steps a person would take on paper: the places of the
 * source digits, divisions of the integer part, multiplications of the fraction. ExplainConversion
 * fills one Explanation from top to bottom, and its helpers read what earlier lines put there, so
 * the order matters. A target base other than ten gives a RadixWriting, base ten a DecimalWriting,
 * and SetAccuracy works out the error bound from whichever of the two it finds.
 */
#include "engine/explanation.h"

#include "engine/exact.h"

#include <algorithm>

namespace radixel {

namespace {

// The indices a list of total steps shows: all of a short list, the ends of a long one.
std::vector<std::size_t> ShownIndices(std::size_t total) {
    std::vector<std::size_t> indices;
    ForEachShown(
        kStepRun, total, [&](std::uint64_t i) { indices.push_back(static_cast<std::size_t>(i)); },
        [](std::uint64_t /*leftOut*/) {});
    return indices;
}

// The terms of one run of digits; the first digit's place is firstPlace, each next one lower.
StepList<PlaceTerm> TermsOf(TextView digits, std::int64_t firstPlace) {
    StepList<PlaceTerm> terms;
    terms.total = digits.size();
    for (const std::size_t i : ShownIndices(digits.size())) {
        const char16_t c = digits[i];
        // A character outside the alphabet has DigitValue -1 and is listed with value 0, just as
        // the reader in radix.cpp counts it.
        terms.shown.push_back({i, static_cast<char>(c), std::max(DigitValue(c), 0),
                               firstPlace - static_cast<std::int64_t>(i)});
    }
    return terms;
}

// In "1A,8" the integer run has two digits, so "1" gets place 1 and "A" place 0, while "8" opens
// the fraction at place -1.
PlaceReading ReadPlaces(TextView number) {
    const NumberParts parts = SplitNumber(number);
    return {TermsOf(parts.integer, static_cast<std::int64_t>(parts.integer.size()) - 1),
            TermsOf(parts.fraction, -1)};
}

// Step i divides whole / base^i, and its remainder is the digit i places from the last. 13 in base
// 2 with count 4 has the dividends 13, 6, 3, 1 and the remainders 1, 0, 1, 1, read backwards as
// 1101.
StepList<DivisionStep> DivisionsOf(const mpz_class& whole, Base base, std::size_t count) {
    StepList<DivisionStep> divisions;
    divisions.total = count;
    mpz_class dividend = whole;
    std::size_t next = 0;
    for (const std::size_t i : ShownIndices(count)) {
        // next is the step the dividend already fits. After a gap in the shown indices the
        // dividend is taken straight from whole, which spares the divisions left out.
        if (i != next) {
            dividend = whole / Power(base, static_cast<unsigned long>(i));
        }
        mpz_class quotient;
        mpz_class remainder;
        mpz_tdiv_qr_ui(quotient.get_mpz_t(), remainder.get_mpz_t(), dividend.get_mpz_t(), base);
        divisions.shown.push_back({i, dividend, quotient, static_cast<int>(remainder.get_ui())});
        dividend = quotient;
        next = i + 1;
    }
    return divisions;
}

// The writer's own fraction loop, each of its turns kept.
void MultiplyFraction(RadixWriting& writing, mpz_class remainder, const mpz_class& den, Base base) {
    FractionDigitLoop loop(std::move(remainder), den, base);
    while (!loop.Done()) {
        // The fraction has to be read before Next, which replaces the remainder. 3/8 in base 2
        // passes through the products 3/4, 3/2 and 1, with the digits 0, 1, 1.
        MultiplicationStep step{mpq_class(loop.Remainder(), den), 0, 0};
        step.fraction.canonicalize();
        step.digit = loop.Next();
        // The product is read off the loop, digit and what is left, not worked out again.
        step.product = mpq_class(loop.Remainder(), den);
        // GMP expects rationals in lowest terms before arithmetic, and the two-argument
        // constructor does not reduce them.
        step.product.canonicalize();
        step.product += step.digit;
        writing.multiplications.push_back(std::move(step));
    }
    writing.fractionLeft = mpq_class(loop.Remainder(), den);
    writing.fractionLeft.canonicalize();
    writing.stop = loop.Stop();
}

// Needs explanation.exact, newBase and both parts of the value filled in beforehand.
RadixWriting WriteInBase(const Explanation& explanation) {
    RadixWriting writing;
    const Base base = explanation.newBase;
    const mpz_class& whole = explanation.integerPart;
    // The expansion has counted the integer digits already; 0 takes no division.
    const std::size_t integerDigits =
        whole == 0 ? 0 : static_cast<std::size_t>(explanation.exact.integer.length.get_ui());
    writing.divisions = DivisionsOf(whole, base, integerDigits);
    const mpq_class& fraction = explanation.fractionPart;
    if (sgn(fraction) != 0) {
        MultiplyFraction(writing, fraction.get_num(), fraction.get_den(), base);
    }
    return writing;
}

// Zero has no first significant digit, so its rounding stays empty and SetAccuracy passes over it.
// Other values are rounded without their sign.
DecimalWriting WriteInDecimal(const mpq_class& value) {
    if (sgn(value) == 0) {
        return {};
    }
    return {RoundToSignificantDigits(abs(value))};
}

void SetAccuracy(Explanation& explanation) {
    if (const auto* radix = std::get_if<RadixWriting>(&explanation.writing)) {
        if (radix->stop != FractionStop::NothingLeft) {
            // Cut off: below one unit of the last digit written.
            const auto written = static_cast<unsigned long>(radix->multiplications.size());
            explanation.accuracy = Accuracy::CutOff;
            // Three binary digits written give a bound of 1/8.
            explanation.errorBound = mpq_class(1, Power(explanation.newBase, written));
        }
        return;
    }
    const auto& rounding = std::get<DecimalWriting>(explanation.writing).rounding;
    if (rounding && !rounding->exact) {
        // Rounded: at most half a unit of the fifteenth significant digit.
        explanation.accuracy = Accuracy::Rounded;
        explanation.errorBound =
            mpq_class(1, 2) * SignedPower(10, rounding->exponent - kDecimalDigits);
    }
}

} // namespace

Explanation ExplainConversion(const ConvertRequest& request, const Conversion& conversion) {
    Explanation explanation;
    explanation.number = AsciiUpper(request.number);
    explanation.oldBase = conversion.oldBase;
    explanation.newBase = conversion.newBase;
    explanation.decimalSeparator = request.decimalSeparator;
    explanation.value = conversion.value;
    explanation.result = conversion.result;

    // The parts are magnitudes: -5/2 gives 2 and 1/2, and the sign survives in explanation.value
    // alone.
    const ValueParts parts = SplitValue(conversion.value);
    explanation.integerPart = parts.integer;
    explanation.fractionPart = mpq_class(parts.remainder, conversion.value.get_den());
    explanation.fractionPart.canonicalize();

    // A decimal source needs no sum of places, so its reading stays as constructed.
    if (explanation.oldBase != kDecimalBase) {
        explanation.reading = ReadPlaces(explanation.number);
    }
    explanation.exact = ExpandValue(conversion.value, conversion.newBase);
    if (explanation.newBase == kDecimalBase) {
        explanation.writing = WriteInDecimal(conversion.value);
    } else {
        explanation.writing = WriteInBase(explanation);
    }
    SetAccuracy(explanation);
    return explanation;
}

} // namespace radixel
