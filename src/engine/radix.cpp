#include "radix.h"

#include <algorithm>
#include <string>
#include <vector>

namespace radixel {

namespace {

constexpr std::string_view kDigitChars = "0123456789ABCDEF";

// Digit values of a text, one per code unit; characters outside the alphabet count as 0.
std::vector<unsigned char> DigitValues(TextView text) {
    std::vector<unsigned char> values(text.size());
    std::transform(text.begin(), text.end(), values.begin(), [](char16_t c) {
        return static_cast<unsigned char>(std::max(DigitValue(c), 0));
    });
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
mpz_class ValueOfDigits(std::vector<unsigned char> values, Base base) {
    if (values.empty()) {
        return 0;
    }
    mpz_class value = 0;
    mpz_class scale = 1;
    while (true) {
        std::string low(values.size(), '0');
        std::vector<unsigned char> carried(values.size(), 0);
        bool anyCarry = false;
        for (std::size_t i = 0; i < values.size(); ++i) {
            low[i] = kDigitChars[values[i] % base];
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

mpz_class Power(Base base, std::size_t exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), base, exponent);
    return power;
}

std::string IntegerDigits(const mpz_class& magnitude, Base base) {
    std::string digits = magnitude.get_str(base);
    std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return digits;
}

// Fraction digits of remainder/denominator (0 <= remainder < denominator), cut off after six
// digits or once what is left is at or below 10^-8.
std::string FractionDigits(mpz_class remainder, const mpz_class& denominator, Base base) {
    static const mpz_class kThresholdScale = 100'000'000; // 1 / 10^-8
    std::string digits;
    while (static_cast<int>(digits.size()) < kMaxFractionDigits &&
           remainder * kThresholdScale > denominator) {
        remainder *= base;
        const mpz_class digit = remainder / denominator;
        remainder -= digit * denominator;
        digits.push_back(kDigitChars[digit.get_ui()]);
    }
    return digits;
}

} // namespace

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

char DigitChar(int value) {
    return kDigitChars.at(static_cast<std::size_t>(value));
}

mpq_class ConvertToDec(TextView text, Base base) {
    const std::size_t comma = text.find(kSeparator);
    const TextView integerText = text.substr(0, comma);
    const TextView fractionText = comma == TextView::npos ? TextView{} : text.substr(comma + 1);

    mpq_class value(ValueOfDigits(DigitValues(integerText), base));
    if (!fractionText.empty()) {
        mpq_class fraction(ValueOfDigits(DigitValues(fractionText), base),
                           Power(base, fractionText.size()));
        fraction.canonicalize();
        value += fraction;
    }
    return value;
}

Text ConvertFromDec(Base base, const mpq_class& value) {
    const mpz_class magnitude = abs(value.get_num());
    const mpz_class& denominator = value.get_den();
    mpz_class integer;
    mpz_class remainder;
    mpz_tdiv_qr(integer.get_mpz_t(), remainder.get_mpz_t(), magnitude.get_mpz_t(),
                denominator.get_mpz_t());

    std::string text = sgn(value) < 0 ? "-" : "";
    text += IntegerDigits(integer, base);
    if (remainder != 0) {
        text.push_back(static_cast<char>(kSeparator));
        text += FractionDigits(std::move(remainder), denominator, base);
    }
    return FromAscii(text);
}

} // namespace radixel
