/*
 * Turns counts, digits and exact rationals into short Russian text. Long digit strings keep their
 * two ends and a length, and big counts become a power of ten. DecimalText tries the exact forms
 * first, a finite decimal and then a common fraction, and falls back to ApproximateFraction, which
 * marks its text with "≈" and "…". The Plural overloads choose the noun form that the length notes
 * need.
 */
#include "engine/numbertext.h"

#include "engine/decimal.h"
#include "engine/exact.h"
#include "engine/radix.h"

#include <algorithm>
#include <string>

namespace radixel {

namespace {

// Decimal numbers longer than this are shown by their ends and their digit count.
constexpr std::size_t kMaxNumberShown = 64;
// Two ends make 48 characters, below kMaxNumberShown, so the ends of a shortened number cannot
// overlap.
constexpr std::size_t kNumberEnds = 24;
// An exact decimal fraction is written out when it has at most this many characters,
// a common fraction when numerator and denominator have at most kMaxFractionPart digits.
constexpr std::size_t kMaxExactDecimal = 40;
constexpr std::size_t kMaxFractionPart = 20;
// Significant digits of an approximate value, cut off and marked with "…".
constexpr int kApproxDigits = 15;
constexpr std::size_t kMaxLeadingZeros = 10;

Text DigitCount(const std::string& digits) {
    return Number(digits.size()) + u" " + Text(Plural(digits.size(), u"цифра", u"цифры", u"цифр"));
}

// The first digits of 0 < part/den < 1, cut off after kApproxDigits significant digits.
Text ApproximateFraction(const mpz_class& whole, const mpz_class& part, const mpz_class& den,
                         char16_t separator) {
    if (whole != 0) {
        // Here the 15 digits are counted from the separator, not from the first nonzero digit. The
        // division drops leading zeros, which the padding restores: 1/30 gives 33333333333333, 14
        // digits, and becomes "033333333333333".
        const mpz_class digits = part * Power(10, kApproxDigits) / den;
        std::string text = digits.get_str();
        text.insert(0, kApproxDigits - text.size(), '0');
        return u"≈" + ShortDigits(whole.get_str()) + separator + FromAscii(text) + Text(kEllipsis);
    }
    // zeros: the count of zeros right after the separator.
    const auto partSize = static_cast<std::int64_t>(mpz_sizeinbase(part.get_mpz_t(), 10));
    const auto denSize = static_cast<std::int64_t>(mpz_sizeinbase(den.get_mpz_t(), 10));
    // An estimate from the digit counts, so that a tiny fraction is not searched one zero at a
    // time. mpz_sizeinbase may be one too high in base 10, hence the corrections in both
    // directions below.
    auto zeros = static_cast<unsigned long>(std::max<std::int64_t>(0, denSize - partSize - 1));
    while (part * Power(10, zeros + 1) < den) {
        ++zeros;
    }
    while (zeros > 0 && part * Power(10, zeros) >= den) {
        --zeros;
    }
    // Now part·10^zeros < den <= part·10^(zeros+1), so the quotient has exactly kApproxDigits
    // digits and starts with a nonzero one.
    const std::string digits = mpz_class(part * Power(10, zeros + kApproxDigits) / den).get_str();
    if (zeros <= kMaxLeadingZeros) {
        return u"≈0" + Text(1, separator) + FromAscii(std::string(zeros, '0') + digits) +
               Text(kEllipsis);
    }
    // With 12 zeros the first nonzero digit stands at place -13, so 3,33… is followed by
    // "·10^-13".
    return u"≈" + FromAscii(digits.substr(0, 1)) + separator + FromAscii(digits.substr(1)) +
           Text(kEllipsis) + u"·10^-" + Number(zeros + 1);
}

} // namespace

Text Number(std::uint64_t n) {
    return FromAscii(std::to_string(n));
}

// Russian agreement: 1 and 21 take one, 2 and 22 take few, 5 and 20 take many. The tens digit is
// tested first because 11 to 14 take many despite their last digit.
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

// The last two digits decide the form, so a count of any size can be reduced modulo 100.
TextView Plural(const mpz_class& count, TextView one, TextView few, TextView many) {
    return Plural(std::uint64_t{mpz_fdiv_ui(count.get_mpz_t(), 100)}, one, few, many);
}

// The genitive has two forms: 1, 21 and 101 take the singular, 11 and the rest the plural.
TextView SignsGenitive(const mpz_class& count) {
    const unsigned long lastTwo = mpz_fdiv_ui(count.get_mpz_t(), 100);
    return (lastTwo % 10 == 1 && lastTwo != 11) ? TextView(u"знака") : TextView(u"знаков");
}

Text CountText(const mpz_class& count) {
    const std::string digits = count.get_str();
    if (digits.size() <= 18) {
        return FromAscii(digits);
    }
    // Digits after the third are cut, not rounded: 1299 followed by fifteen zeros gives
    // "≈1,29·10^18".
    return u"≈" + FromAscii(digits.substr(0, 1)) + u"," + FromAscii(digits.substr(1, 2)) + u"·10^" +
           Number(digits.size() - 1);
}

Text ShortDigits(const std::string& digits) {
    if (digits.size() <= kMaxNumberShown) {
        return FromAscii(digits);
    }
    return FromAscii(digits.substr(0, kNumberEnds)) + Text(kEllipsis) +
           FromAscii(digits.substr(digits.size() - kNumberEnds)) + u" (" + DigitCount(digits) +
           u")";
}

// The value must be in lowest terms, since the tests below judge it by its denominator.
Text DecimalText(const mpq_class& value, char16_t separator) {
    if (sgn(value) < 0) {
        return u"-" + DecimalText(-value, separator);
    }
    const mpz_class& num = value.get_num();
    const mpz_class& den = value.get_den();
    if (den == 1) {
        return ShortDigits(num.get_str());
    }
    const mpz_class whole = num / den;
    const mpz_class part = num - whole * den;
    const std::string wholeDigits = whole.get_str();
    if (wholeDigits.size() > kMaxNumberShown) {
        // The part left over is still in lowest terms and below one, so this recursion goes one
        // level deep.
        return ShortDigits(wholeDigits) + u" + " + DecimalText(mpq_class(part, den), separator);
    }

    // A fraction ends in decimal when its denominator has no prime factors but 2 and 5, and the
    // larger exponent is the number of places. For 3/40, 40 = 2^3·5 gives 3 places, and 3·1000/40
    // = 75 is padded to "075".
    mpz_class rest = den;
    const auto twos = mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(2).get_mpz_t());
    const auto fives = mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(5).get_mpz_t());
    const auto places = std::max(twos, fives);
    if (rest == 1 && wholeDigits.size() + places <= kMaxExactDecimal) {
        std::string fraction = mpz_class(part * Power(10, places) / den).get_str();
        fraction.insert(0, places - fraction.size(), '0');
        return FromAscii(wholeDigits) + separator + FromAscii(fraction);
    }
    const std::string partDigits = part.get_str();
    const std::string denDigits = den.get_str();
    if (partDigits.size() <= kMaxFractionPart && denDigits.size() <= kMaxFractionPart &&
        wholeDigits.size() <= kMaxFractionPart) {
        // A mixed number: 7/3 becomes "2 1/3", and 1/3 is written without a leading 0.
        return (whole == 0 ? Text() : FromAscii(wholeDigits) + u" ") + FromAscii(partDigits) +
               u"/" + FromAscii(denDigits);
    }
    return ApproximateFraction(whole, part, den, separator);
}

Text PowerText(unsigned base, std::int64_t exponent) {
    return Number(base) + u"^" + IntToStr(exponent);
}

// Digits from ten up show value and symbol, as in "10 (A)".
Text DigitName(int digit) {
    const Text symbol(1, static_cast<char16_t>(DigitChar(digit)));
    return digit < 10 ? symbol : Number(static_cast<std::uint64_t>(digit)) + u" (" + symbol + u")";
}

// Works on the number as typed, so the length counts the separator too and is given in signs, not
// digits.
Text ShortNumberText(const Text& number) {
    if (number.size() <= kMaxNumberShown) {
        return number;
    }
    return number.substr(0, kNumberEnds) + Text(kEllipsis) +
           number.substr(number.size() - kNumberEnds) + u" (" + Number(number.size()) + u" " +
           Text(Plural(number.size(), u"знак", u"знака", u"знаков")) + u")";
}

} // namespace radixel
