#include "solution/explanation/numbertext.h"

#include "engine/decimal.h"
#include "engine/exact.h"
#include "engine/radix.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace radixel {

namespace {

constexpr std::size_t kMaxNumberShown = kNumberRun.limit;
// A fraction that does not end in decimal is written as a common fraction when numerator and
// denominator have at most this many digits.
constexpr std::size_t kMaxFractionPart = 20;
// Significant digits of an approximate value, cut off and marked with "…".
constexpr int kApproxDigits = 15;
constexpr std::size_t kMaxLeadingZeros = 10;
// Counts of up to this many digits are written out; longer ones by their order of magnitude.
constexpr std::size_t kMaxExactCount = 18;

Text DigitCountOf(std::uint64_t count) {
    return CountOf(count, u"цифра", u"цифры", u"цифр");
}

Text ShortenedDigits(std::string_view head, std::string_view tail, std::uint64_t count) {
    return FromAscii(head) + Text(kEllipsis) + FromAscii(tail) + u" (" + DigitCountOf(count) + u")";
}

// The first count significant digits of a positive value, cut off, not rounded, and its decimal
// exponent E (0,d1d2... × 10^E). A value of a million digits costs a short floating quotient,
// not a division of its terms.
struct LeadingDigits {
    std::string digits;
    std::int64_t exponent = 0;
};

LeadingDigits LeadingDigitsOf(const mpq_class& value, std::size_t count) {
    // The digit counts (GMP's may be one too many) put E at lowest to lowest + 3, so the value
    // scaled for lowest has count to count + 3 integer digits, the first count of them wanted:
    // the floor of the floor is the floor.
    const std::int64_t lowest =
        static_cast<std::int64_t>(mpz_sizeinbase(value.get_num_mpz_t(), 10)) -
        static_cast<std::int64_t>(mpz_sizeinbase(value.get_den_mpz_t(), 10)) - 1;
    const std::int64_t shift = static_cast<std::int64_t>(count) - lowest;
    std::string digits = ScaledQuotient(value, shift).get_str();
    const auto exponent = static_cast<std::int64_t>(digits.size()) - shift;
    digits.resize(count);
    return {std::move(digits), exponent};
}

// An approximate value written from its separator: the whole part, then the first digits.
DecimalValue FromSeparator(Text whole, char16_t separator, std::string_view digits) {
    const std::size_t fractionAt = whole.size() + 1;
    return {std::move(whole) + separator + FromAscii(digits) + Text(kEllipsis),
            DecimalForm::Approximate, fractionAt};
}

// The first digits of whole + part/den, 0 < part/den < 1, cut off after kApproxDigits
// significant digits.
DecimalValue ApproximateFraction(const mpz_class& whole, const mpz_class& part,
                                 const mpz_class& den, char16_t separator) {
    const mpq_class fraction(part, den);
    if (whole != 0) {
        std::string text = ScaledQuotient(fraction, kApproxDigits).get_str();
        text.insert(0, kApproxDigits - text.size(), '0');
        return FromSeparator(ShortDigits(whole.get_str()), separator, text);
    }
    const LeadingDigits leading = LeadingDigitsOf(fraction, kApproxDigits);
    // The count of zeros right after the separator.
    const auto zeros = static_cast<std::uint64_t>(-leading.exponent);
    const std::string& digits = leading.digits;
    if (zeros <= kMaxLeadingZeros) {
        return FromSeparator(u"0", separator, std::string(zeros, '0') + digits);
    }
    return {FromAscii(digits.substr(0, 1)) + separator + FromAscii(digits.substr(1)) +
                Text(kEllipsis) + u"·10" + Superscript(-static_cast<std::int64_t>(zeros + 1)),
            DecimalForm::Approximate, std::nullopt};
}

// Text put before a value's own moves its digits after the separator on.
void Prefix(DecimalValue& value, const Text& prefix) {
    value.text.insert(0, prefix);
    if (value.fractionAt) {
        *value.fractionAt += prefix.size();
    }
}

} // namespace

Text Number(std::uint64_t n) {
    return FromAscii(std::to_string(n));
}

TextView Plural(std::uint64_t count, TextView one, TextView few, TextView many) {
    const std::uint64_t last = count % 10;
    if (count / 10 % 10 == 1) {
        return many;
    }
    if (last == 1) {
        return one;
    }
    return (last >= 2 && last <= 4) ? few : many;
}

TextView Plural(const mpz_class& count, TextView one, TextView few, TextView many) {
    return Plural(std::uint64_t{mpz_fdiv_ui(count.get_mpz_t(), 100)}, one, few, many);
}

Text Superscript(std::int64_t exponent) {
    static constexpr std::array<char16_t, 10> kRaised = {u'⁰', u'¹', u'²', u'³', u'⁴',
                                                         u'⁵', u'⁶', u'⁷', u'⁸', u'⁹'};
    Text text = exponent < 0 ? Text(u"⁻") : Text();
    for (const char c : std::to_string(exponent < 0 ? -static_cast<std::uint64_t>(exponent)
                                                    : static_cast<std::uint64_t>(exponent))) {
        text.push_back(kRaised[static_cast<std::size_t>(c - '0')]);
    }
    return text;
}

namespace {

struct CountNumber {
    Text text;
    bool approximate = false;
};

CountNumber NumberOfCount(const mpz_class& count) {
    // sizeinbase is exact or one too many: a count that may have 18 digits is written out.
    if (mpz_sizeinbase(count.get_mpz_t(), 10) <= kMaxExactCount + 1) {
        const std::string digits = count.get_str();
        if (digits.size() <= kMaxExactCount) {
            return {FromAscii(digits), false};
        }
    }
    // Worded from its size and its first digits, never written out in full. A round count (a
    // period's length is one) lies on the floating quotient's blind spot and takes the exact
    // division of a million digits: a count that several places word is worded once, as a
    // WordedCount.
    const LeadingDigits leading = LeadingDigitsOf(mpq_class(count), 3);
    return {u"≈" + FromAscii(leading.digits.substr(0, 1)) + Text(1, kSeparator) +
                FromAscii(leading.digits.substr(1, 2)) + u"·10" + Superscript(leading.exponent - 1),
            true};
}

} // namespace

WordedCount::WordedCount(const mpz_class& count)
    : lastDigits_(mpz_fdiv_ui(count.get_mpz_t(), 100)) {
    CountNumber number = NumberOfCount(count);
    number_ = std::move(number.text);
    approximate_ = number.approximate;
}

Text WordedCount::Of(TextView one, TextView few, TextView many) const {
    // A count read by its order of magnitude is many, whatever its last digits.
    return number_ + u" " + Text(approximate_ ? many : Plural(lastDigits_, one, few, many));
}

Text CountOf(const mpz_class& count, TextView one, TextView few, TextView many) {
    return WordedCount(count).Of(one, few, many);
}

Text DigitCount(const mpz_class& count) {
    return DigitCount(WordedCount(count));
}

Text DigitCount(const WordedCount& count) {
    return count.Of(u"цифра", u"цифры", u"цифр");
}

Text DigitsGenitive(const mpz_class& count) {
    return DigitsGenitive(WordedCount(count));
}

Text DigitsGenitive(const WordedCount& count) {
    // After "после" and "из" the genitive takes the singular only where the count ends in 1.
    return count.Of(u"цифры", u"цифр", u"цифр");
}

Text RunDigits(const DigitRun& run, RunEnds rule) {
    if (run.Complete() && rule.Whole(run.head.size())) {
        return FromAscii(run.head);
    }
    const std::size_t ends = std::min<std::size_t>(rule.ends, run.head.size());
    Text text = FromAscii(run.head.substr(0, ends)) + Text(kEllipsis);
    const std::string& last = run.Complete() ? run.head : run.tail;
    return text + FromAscii(last.substr(last.size() - std::min(ends, last.size())));
}

Text ShortDigits(const std::string& digits, RunEnds rule) {
    if (rule.Whole(digits.size())) {
        return FromAscii(digits);
    }
    const std::string_view view(digits);
    return ShortenedDigits(view.substr(0, rule.ends), view.substr(digits.size() - rule.ends),
                           digits.size());
}

namespace {

// The ends of an integer's decimal digits and their count, without writing out all of them: a
// number of a million digits costs one division by a power of ten, not a conversion.
struct IntegerEnds {
    std::string head;
    std::string tail;
    std::uint64_t count = 0;
};

// Nothing when the integer is short enough to show whole by the rule.
std::optional<IntegerEnds> EndsOf(const mpz_class& integer, RunEnds rule) {
    // sizeinbase is exact or one too many; well within the limit the digits are written out.
    const std::size_t estimate = mpz_sizeinbase(integer.get_mpz_t(), 10);
    if (estimate <= rule.limit + 1) {
        std::string digits = mpz_class(abs(integer)).get_str();
        if (rule.Whole(digits.size())) {
            return std::nullopt;
        }
        return IntegerEnds{digits.substr(0, rule.ends), digits.substr(digits.size() - rule.ends),
                           digits.size()};
    }
    // The leading digits from a short floating quotient, their exponent the length; the
    // trailing ones from the remainder by a power of ten of a few words.
    const LeadingDigits leading = LeadingDigitsOf(mpq_class(integer), rule.ends);
    const mpz_class trailing = LastDecimalDigits(integer, static_cast<unsigned>(rule.ends));
    std::string trailingDigits = trailing.get_str();
    trailingDigits.insert(0, rule.ends - trailingDigits.size(), '0');
    return IntegerEnds{leading.digits, trailingDigits,
                       static_cast<std::uint64_t>(leading.exponent)};
}

Text SignOf(const mpz_class& integer) {
    return sgn(integer) < 0 ? Text(u"-") : Text();
}

} // namespace

// The twos are the trailing zero bits; the fives are found from the size of what is left, so a
// denominator of 10^1000000 costs one power of five and a comparison, not a million divisions.
std::optional<DecimalPlaces> DecimalPlacesOf(const mpz_class& den) {
    DecimalPlaces factors;
    factors.twos = mpz_scan1(den.get_mpz_t(), 0);
    mpz_class rest;
    mpz_fdiv_q_2exp(rest.get_mpz_t(), den.get_mpz_t(), static_cast<mp_bitcnt_t>(factors.twos));
    if (rest == 1) {
        return factors;
    }
    // Most denominators are refused by one pass over their limbs.
    if (mpz_divisible_ui_p(rest.get_mpz_t(), 5) == 0) {
        return std::nullopt;
    }
    // 5^k has k + 1 digits in base 5, and sizeinbase is exact or one too many: rest is 5^(size
    // - 1), a fifth of it, or no power of five.
    const std::size_t size = mpz_sizeinbase(rest.get_mpz_t(), 5);
    mpz_class power = Power(5, size - 1);
    factors.fives = size - 1;
    if (power > rest) {
        mpz_divexact_ui(power.get_mpz_t(), power.get_mpz_t(), 5);
        --factors.fives;
    }
    if (power != rest) {
        return std::nullopt;
    }
    return factors;
}

Text ShortDigits(const mpz_class& integer, RunEnds rule) {
    const std::optional<IntegerEnds> ends = EndsOf(integer, rule);
    if (!ends) {
        return FromAscii(integer.get_str());
    }
    Text text = SignOf(integer);
    text += ShortenedDigits(ends->head, ends->tail, ends->count);
    return text;
}

Text DigitEnds(const mpz_class& integer, RunEnds rule) {
    const std::optional<IntegerEnds> ends = EndsOf(integer, rule);
    if (!ends) {
        return FromAscii(integer.get_str());
    }
    Text text = SignOf(integer);
    text += FromAscii(ends->head);
    text += kEllipsis;
    text += FromAscii(ends->tail);
    return text;
}

std::optional<RoundedDistance> DistanceToRounded(const mpz_class& whole, const mpq_class& part,
                                                 const mpz_class& digits, std::int64_t exponent,
                                                 char16_t separator) {
    // Digits kept below the fifteen rounded ones: the scaled magnitude keeps some 56 digits,
    // about 190 bits, well inside what the short quotient decides.
    constexpr std::int64_t kGuardDigits = 40;
    // The lowest digits dropped by the quotient; well above the digits a shortened number
    // shows, so that the distance is long and its last digits are those of the magnitude.
    constexpr std::int64_t kLeastDropped = 4 * static_cast<std::int64_t>(kNumberRun.limit);
    const auto size = static_cast<std::int64_t>(mpz_sizeinbase(whole.get_mpz_t(), 10));
    const std::int64_t dropped = size - kDecimalDigits - kGuardDigits;
    if (sgn(digits) <= 0 || dropped < kLeastDropped || exponent < dropped) {
        return std::nullopt;
    }
    // The rounded value is digits·10^exponent: a whole multiple of 10^dropped.
    const mpz_class roundedHigh =
        digits * Power(10, static_cast<std::uint64_t>(exponent - dropped));
    const std::optional<mpz_class> high = ApproximateScaledQuotient(mpq_class(whole), -dropped);
    if (!high) {
        return std::nullopt;
    }
    const mpz_class tailUnit = Power(10, kNumberRun.ends);
    RoundedDistance distance;
    // The distance's whole part and fraction, and its whole part without the dropped digits.
    mpz_class distanceHigh;
    mpz_class distanceTail;
    mpq_class distancePart;
    distance.below = *high >= roundedHigh;
    if (distance.below) {
        // whole + part − rounded: the whole part whole − rounded, the fraction part itself.
        distanceHigh = *high - roundedHigh;
        distanceTail = LastDecimalDigits(whole, kNumberRun.ends);
        distancePart = part;
    } else {
        // rounded − whole − part: the whole part rounded − taken, where taken is whole, or
        // whole + 1 when the fraction 1 − part is borrowed from it.
        const bool borrowed = sgn(part) != 0;
        const mpz_class taken = borrowed ? mpz_class(whole + 1) : whole;
        std::optional<mpz_class> takenHigh = high;
        if (borrowed) {
            takenHigh = ApproximateScaledQuotient(mpq_class(taken), -dropped);
            if (!takenHigh) {
                return std::nullopt;
            }
        }
        // A decided quotient leaves a remainder: the dropped digits of taken are not all 0.
        distanceHigh = roundedHigh - *takenHigh - 1;
        // (-taken) mod 10^ends, from taken's own last digits.
        distanceTail = LastDecimalDigits(taken, kNumberRun.ends);
        mpz_fdiv_r(distanceTail.get_mpz_t(), mpz_class(-distanceTail).get_mpz_t(),
                   tailUnit.get_mpz_t());
        if (borrowed) {
            distancePart = 1 - part;
        }
    }
    const std::string highDigits = distanceHigh.get_str();
    if (sgn(distanceHigh) <= 0 || highDigits.size() < kNumberRun.ends) {
        return std::nullopt;
    }
    std::string tailDigits = distanceTail.get_str();
    tailDigits.insert(0, kNumberRun.ends - tailDigits.size(), '0');
    const Text wholeText =
        ShortenedDigits(std::string_view(highDigits).substr(0, kNumberRun.ends), tailDigits,
                        highDigits.size() + static_cast<std::uint64_t>(dropped));
    // As DecimalOf writes a long whole part: alone when there is no fraction, else before it.
    if (sgn(distancePart) == 0) {
        distance.difference = {wholeText, DecimalForm::Positional, std::nullopt};
        return distance;
    }
    distance.difference = DecimalOf(distancePart, separator);
    Prefix(distance.difference, wholeText + u" + ");
    return distance;
}

std::optional<Text> DecimalFractionDigits(const mpq_class& fraction, RunEnds rule) {
    return DecimalFractionDigits(fraction, rule, DecimalPlacesOf(fraction.get_den()));
}

std::optional<Text> DecimalFractionDigits(const mpq_class& fraction, RunEnds rule,
                                          const std::optional<DecimalPlaces>& factors) {
    const mpz_class& num = fraction.get_num();
    const mpz_class& den = fraction.get_den();
    if (!factors || sgn(fraction) <= 0) {
        return std::nullopt;
    }
    const std::uint64_t twos = factors->twos;
    const std::uint64_t fives = factors->fives;
    const std::uint64_t places = factors->Places();
    const auto padded = [](const mpz_class& digits, std::uint64_t width) {
        std::string text = digits.get_str();
        text.insert(0, width - text.size(), '0');
        return text;
    };
    if (rule.Whole(places)) {
        return FromAscii(padded(num * (Power(10, places) / den), places));
    }
    // The first digits are those of the fraction times 10^ends; the last ones those of
    // num · 10^places / den = num · 2^(places - twos) · 5^(places - fives) modulo 10^ends. Neither
    // needs the million digits in between.
    const mpz_class unit = Power(10, rule.ends);
    const mpz_class head = ScaledQuotient(fraction, static_cast<std::int64_t>(rule.ends));
    const auto powerMod = [&](unsigned long base, std::uint64_t exponent) {
        mpz_class result;
        mpz_powm(result.get_mpz_t(), mpz_class(base).get_mpz_t(), CountAsMpz(exponent).get_mpz_t(),
                 unit.get_mpz_t());
        return result;
    };
    const mpz_class tail =
        mpz_class(num % unit) * powerMod(2, places - twos) * powerMod(5, places - fives) % unit;
    return FromAscii(padded(head, rule.ends)) + Text(kEllipsis) +
           FromAscii(padded(tail, rule.ends));
}

Text EndsText(TextView text, RunEnds rule) {
    if (rule.Whole(text.size())) {
        return Text(text);
    }
    return Text(text.substr(0, rule.ends)) + Text(kEllipsis) +
           Text(text.substr(text.size() - rule.ends));
}

Text CountOf(std::uint64_t count, TextView one, TextView few, TextView many) {
    return Number(count) + u" " + Text(Plural(count, one, few, many));
}

DecimalValue DecimalOf(const mpq_class& value, char16_t separator) {
    return DecimalOf(value, separator, DecimalPlacesOf(value.get_den()));
}

DecimalValue DecimalOf(const mpq_class& value, char16_t separator,
                       const std::optional<DecimalPlaces>& factors) {
    if (sgn(value) < 0) {
        DecimalValue magnitude = DecimalOf(-value, separator, factors);
        Prefix(magnitude, u"-");
        return magnitude;
    }
    const mpz_class& num = value.get_num();
    const mpz_class& den = value.get_den();
    if (den == 1) {
        return {ShortDigits(num), DecimalForm::Positional, std::nullopt};
    }
    // The writer's own split: a denominator that is a power of two costs a shift.
    ValueParts parts = SplitValue(value);
    const mpz_class whole = std::move(parts.integer);
    const mpq_class part(std::move(parts.remainder), den);
    // A whole part of a million digits is not written out only to be shortened.
    const bool longWhole = mpz_sizeinbase(whole.get_mpz_t(), 10) > kMaxNumberShown + 1;
    const std::string wholeDigits = longWhole ? std::string() : whole.get_str();
    if (longWhole || wholeDigits.size() > kMaxNumberShown) {
        DecimalValue rest = DecimalOf(part, separator, factors);
        Prefix(rest, ShortDigits(whole) + u" + ");
        return rest;
    }

    if (factors) {
        // A fraction that ends is written exactly, by the ends of its digits when they are many.
        const std::uint64_t places = factors->Places();
        const std::uint64_t room = kNumberRun.limit - wholeDigits.size();
        const RunEnds fractionRule{std::max(room, 2 * kNumberRun.ends), kNumberRun.ends};
        Text text = FromAscii(wholeDigits) + separator +
                    *DecimalFractionDigits(part, fractionRule, factors);
        if (!fractionRule.Whole(places)) {
            text += u" (после " + Text(kSeparatorGenitive) + u" " + DigitCountOf(places) + u")";
        }
        return {std::move(text), DecimalForm::Positional, std::nullopt};
    }
    // Terms too long for a common fraction are not written out to learn their length.
    const auto shortTerm = [](const mpz_class& term) {
        return mpz_sizeinbase(term.get_mpz_t(), 10) <= kMaxFractionPart + 1;
    };
    if (shortTerm(part.get_num()) && shortTerm(den) && wholeDigits.size() <= kMaxFractionPart) {
        const std::string partDigits = part.get_num().get_str();
        const std::string denDigits = den.get_str();
        if (partDigits.size() <= kMaxFractionPart && denDigits.size() <= kMaxFractionPart) {
            return {(whole == 0 ? Text() : FromAscii(wholeDigits) + u" ") + FromAscii(partDigits) +
                        u"/" + FromAscii(denDigits),
                    DecimalForm::Common, std::nullopt};
        }
    }
    // The digits shown are the first ones, cut off: the "≈" stands before them.
    return ApproximateFraction(whole, part.get_num(), den, separator);
}

Text DecimalText(const mpq_class& value, char16_t separator) {
    return DecimalText(value, separator, DecimalPlacesOf(value.get_den()));
}

Text DecimalText(const mpq_class& value, char16_t separator,
                 const std::optional<DecimalPlaces>& places) {
    DecimalValue decimal = DecimalOf(value, separator, places);
    return decimal.form == DecimalForm::Approximate ? u"≈" + decimal.text : decimal.text;
}

Text DigitName(int digit) {
    const Text symbol(1, static_cast<char16_t>(DigitChar(digit)));
    return digit < 10 ? symbol : Number(static_cast<std::uint64_t>(digit)) + u" (" + symbol + u")";
}

Text ShortNumberText(TextView number) {
    if (kNumberRun.Whole(number.size())) {
        return Text(number);
    }
    // A number has one separator at most: found by memchr, not counted unit by unit.
    std::uint64_t separators = 0;
    for (std::size_t at = FindCodeUnit(number, kSeparator, 0); at != TextView::npos;
         at = FindCodeUnit(number, kSeparator, at + 1)) {
        ++separators;
    }
    const auto digits = static_cast<std::uint64_t>(number.size()) - separators;
    return EndsText(number, kNumberRun) + u" (" + DigitCountOf(digits) + u")";
}

} // namespace radixel
