#include "engine/radix.h"

#include "engine/exact.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace radixel {

namespace {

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

// Digit values of the ASCII code units, as DigitValue gives them but with 0 for the characters
// outside the alphabet: a table lookup in place of the comparisons of DigitValue.
constexpr std::array<unsigned char, 128> kAsciiDigitValues = [] {
    std::array<unsigned char, 128> values{};
    for (unsigned char d = 0; d < 10; ++d) {
        values['0' + d] = d;
    }
    for (unsigned char d = 0; d < 6; ++d) {
        values['A' + d] = static_cast<unsigned char>(10 + d);
        values['a' + d] = static_cast<unsigned char>(10 + d);
    }
    return values;
}();

// The integer a digit text stands for. Digits below the base, the case of every checked input,
// go to GMP in a single conversion without the per-digit division of the general case.
mpz_class ValueOfDigits(TextView text, Base base) {
    if (text.empty()) {
        return 0;
    }
    std::string digits(text.size(), '0');
    unsigned char largest = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const unsigned char value = c < kAsciiDigitValues.size() ? kAsciiDigitValues[c] : 0;
        largest = std::max(largest, value);
        digits[i] = kDigitAlphabet[value];
    }
    if (largest >= base) {
        return ValueOfOversizedDigits(DigitValues(text), base);
    }
    return FromDigitString(digits, base);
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
    return kDigitAlphabet.at(static_cast<std::size_t>(value));
}

NumberParts SplitNumber(TextView text) {
    const std::size_t comma = text.find(kSeparator);
    return {text.substr(0, comma), comma == TextView::npos ? TextView{} : text.substr(comma + 1)};
}

ValueParts SplitValue(const mpq_class& value) {
    ValueParts parts;
    parts.negative = sgn(value) < 0;
    mpz_tdiv_qr(parts.integer.get_mpz_t(), parts.remainder.get_mpz_t(), value.get_num_mpz_t(),
                value.get_den_mpz_t());
    // Truncation leaves both with the sign of the value.
    mpz_abs(parts.integer.get_mpz_t(), parts.integer.get_mpz_t());
    mpz_abs(parts.remainder.get_mpz_t(), parts.remainder.get_mpz_t());
    return parts;
}

int NextFractionDigit(mpz_class& remainder, const mpz_class& denominator, Base base) {
    remainder *= base;
    mpz_class digit;
    mpz_tdiv_qr(digit.get_mpz_t(), remainder.get_mpz_t(), remainder.get_mpz_t(),
                denominator.get_mpz_t());
    return static_cast<int>(digit.get_ui());
}

FractionDigitLoop::FractionDigitLoop(mpz_class remainder, mpz_class denominator, Base base)
    : remainder_(std::move(remainder)), denominator_(std::move(denominator)), base_(base) {}

bool FractionDigitLoop::AtOrBelowThreshold() const {
    static const mpz_class kThresholdScale = Power(10, kFractionCutExponent); // 1 / 10^-8
    return remainder_ * kThresholdScale <= denominator_;
}

bool FractionDigitLoop::Done() const {
    return written_ >= kMaxFractionDigits || AtOrBelowThreshold();
}

int FractionDigitLoop::Next() {
    ++written_;
    return NextFractionDigit(remainder_, denominator_, base_);
}

FractionStop FractionDigitLoop::Stop() const {
    if (remainder_ == 0) {
        return FractionStop::NothingLeft;
    }
    return written_ >= kMaxFractionDigits ? FractionStop::DigitLimit : FractionStop::Threshold;
}

mpq_class ConvertToDec(TextView text, Base base) {
    const NumberParts parts = SplitNumber(text);
    mpq_class value;
    // Swapped in rather than copied: the integer part may have a million digits.
    mpz_class integer = ValueOfDigits(parts.integer, base);
    value.get_num().swap(integer);
    if (!parts.fraction.empty()) {
        mpq_class fraction(ValueOfDigits(parts.fraction, base), Power(base, static_cast<unsigned long>(parts.fraction.size())));
        fraction.canonicalize();
        value += fraction;
    }
    return value;
}

Text ConvertFromDec(Base base, const mpq_class& value) {
    std::string text;
    const mpz_class& denominator = value.get_den();
    // An integer needs no division, and GMP writes its sign.
    if (denominator == 1) {
        AppendIntegerDigits(text, value.get_num(), base);
        return FromAscii(text);
    }
    ValueParts parts = SplitValue(value);
    if (parts.negative) {
        text.push_back('-');
    }
    AppendIntegerDigits(text, parts.integer, base);
    if (parts.remainder != 0) {
        text.push_back(static_cast<char>(kSeparator));
        FractionDigitLoop digits(std::move(parts.remainder), denominator, base);
        while (!digits.Done()) {
            text.push_back(DigitChar(digits.Next()));
        }
    }
    return FromAscii(text);
}

} // namespace radixel
