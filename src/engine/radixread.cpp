// Reading digit texts into exact values.

#include "engine/exact.h"
#include "engine/radix.h"
#include "engine/radixshared.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace radixel {

namespace {

using radixshared::AsciiDigitValue;
using radixshared::PartsOf;
using radixshared::SplitAtSeparator;

// Digit values of a text, one per code unit; characters outside the alphabet count as 0.
template <typename Char> std::vector<unsigned char> DigitValues(std::basic_string_view<Char> text) {
    std::vector<unsigned char> values(text.size());
    std::transform(text.begin(), text.end(), values.begin(),
                   [](Char c) { return AsciiDigitValue(CodeUnit(c)); });
    return values;
}

mpz_class FromDigitString(const std::string& digits, Base base) {
    mpz_class value;
    mpz_set_str(value.get_mpz_t(), digits.c_str(), base);
    return value;
}

// The integer the digit values stand for, most significant first. Digits may be at or above
// the base; each such digit is split into d mod base, kept in place, and d div base, carried one
// place up. Every pass divides the largest digit by the base, so a few passes of GMP's own
// string conversion do the whole job.
mpz_class ValueOfOversizedDigits(std::vector<unsigned char> values, Base base) {
    mpz_class value = 0;
    mpz_class scale = 1;
    while (true) {
        std::string low(values.size(), '0');
        std::vector<unsigned char> carried(values.size(), 0);
        bool anyCarry = false;
        for (std::size_t i = 0; i < values.size(); ++i) {
            low[i] = kDigitAlphabet[values[i] % base];
            carried[i] = static_cast<unsigned char>(values[i] / base);
            anyCarry = anyCarry || carried[i] != 0;
        }
        value += scale * FromDigitString(low, base);
        if (!anyCarry) {
            return value;
        }
        scale *= base;
        values = std::move(carried);
    }
}

// Digits below the base, the case of every checked input, go to GMP in a single conversion
// without the per-digit division of the general case.
template <typename Char> mpz_class ValueOfDigitsIn(std::basic_string_view<Char> text, Base base) {
    if (text.empty()) {
        return 0;
    }
    std::string digits(text.size(), '0');
    unsigned char largest = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char value = AsciiDigitValue(CodeUnit(text[i]));
        largest = std::max(largest, value);
        digits[i] = kDigitAlphabet[value];
    }
    if (largest >= base) {
        return ValueOfOversizedDigits(DigitValues(text), base);
    }
    return FromDigitString(digits, base);
}

template <typename Char> mpq_class ValueOfText(std::basic_string_view<Char> text, Base base) {
    const PartsOf<Char> parts = SplitAtSeparator(text);
    mpq_class value;
    // Swapped in rather than copied: the integer part may have a million digits.
    mpz_class integer = ValueOfDigitsIn(parts.integer, base);
    value.get_num().swap(integer);
    if (!parts.fraction.empty()) {
        mpq_class fraction(ValueOfDigitsIn(parts.fraction, base),
                           Power(base, static_cast<unsigned long>(parts.fraction.size())));
        fraction.canonicalize();
        value += fraction;
    }
    return value;
}

} // namespace

namespace radixshared {

mpz_class ValueOfDigits(std::string_view text, Base base) {
    return ValueOfDigitsIn(text, base);
}

mpz_class ValueOfDigits(TextView text, Base base) {
    return ValueOfDigitsIn(text, base);
}

} // namespace radixshared

int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    return -1;
}

NumberParts SplitNumber(TextView text) {
    const PartsOf<char16_t> parts = SplitAtSeparator(text);
    return {parts.integer, parts.fraction};
}

mpq_class ConvertToDec(TextView text, Base base) {
    return ValueOfText(text, base);
}

mpq_class ConvertToDec(std::string_view text, Base base) {
    return ValueOfText(text, base);
}

} // namespace radixel
