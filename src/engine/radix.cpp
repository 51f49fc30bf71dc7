#include "engine/radix.h"

#include "engine/exact.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace radixel {

namespace {

using Word = std::uint64_t;

template <typename Char> struct PartsOf {
    std::basic_string_view<Char> integer;
    std::basic_string_view<Char> fraction;
};

template <typename Char> PartsOf<Char> SplitAtSeparator(std::basic_string_view<Char> text) {
    const std::size_t comma = text.find(static_cast<Char>(kSeparator));
    return {text.substr(0, comma), comma == std::basic_string_view<Char>::npos
                                       ? std::basic_string_view<Char>{}
                                       : text.substr(comma + 1)};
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

unsigned char AsciiDigitValue(char16_t c) {
    return c < kAsciiDigitValues.size() ? kAsciiDigitValues[c] : 0;
}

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

// The integer a digit text stands for. Digits below the base, the case of every checked input,
// go to GMP in a single conversion without the per-digit division of the general case.
template <typename Char> mpz_class ValueOfDigits(std::basic_string_view<Char> text, Base base) {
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
    const PartsOf<char16_t> parts = SplitAtSeparator(text);
    return {parts.integer, parts.fraction};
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

int NextFractionDigit(Word& remainder, Word denominator, Base base) {
    remainder *= base;
    const auto digit = static_cast<int>(remainder / denominator);
    remainder %= denominator;
    return digit;
}

namespace {

template <typename Char> mpq_class ValueOfText(std::basic_string_view<Char> text, Base base) {
    const PartsOf<Char> parts = SplitAtSeparator(text);
    mpq_class value;
    // Swapped in rather than copied: the integer part may have a million digits.
    mpz_class integer = ValueOfDigits(parts.integer, base);
    value.get_num().swap(integer);
    if (!parts.fraction.empty()) {
        mpq_class fraction(ValueOfDigits(parts.fraction, base),
                           Power(base, static_cast<unsigned long>(parts.fraction.size())));
        fraction.canonicalize();
        value += fraction;
    }
    return value;
}

// The binary digits of 0 to 15.
constexpr std::array<std::array<char, 4>, 16> kNibbles = [] {
    std::array<std::array<char, 4>, 16> nibbles{};
    for (unsigned value = 0; value < 16; ++value) {
        for (unsigned bit = 0; bit < 4; ++bit) {
            nibbles[value][3 - bit] = ((value >> bit) & 1U) != 0 ? '1' : '0';
        }
    }
    return nibbles;
}();

// The digits of a word in the base; the base is a constant here, so the compiler divides by
// multiplying, or shifts for a power of two.
template <unsigned kBase> void AppendWordDigitsIn(std::string& text, Word integer) {
    if constexpr (std::has_single_bit(kBase)) {
        // Each digit is a group of bits, found without waiting for the digit after it.
        constexpr unsigned kBits = std::countr_zero(kBase);
        const auto count = std::max<std::size_t>(1, (std::bit_width(integer) + kBits - 1) / kBits);
        const std::size_t start = text.size();
        text.resize(start + count);
        char* out = text.data() + start + count;
        std::size_t left = count;
        // Binary output, the commonest, four digits at a time.
        if constexpr (kBase == 2) {
            for (; left >= 4; left -= 4, integer >>= 4U) {
                out -= 4;
                std::memcpy(out, kNibbles[integer & 15U].data(), 4);
            }
        }
        for (; left > 0; --left, integer >>= kBits) {
            *--out = kDigitAlphabet[integer & (kBase - 1)];
        }
    } else {
        std::array<char, 64> digits; // written from the end, as far as needed
        std::size_t first = digits.size();
        do {
            digits[--first] = kDigitAlphabet[integer % kBase];
            integer /= kBase;
        } while (integer != 0);
        text.append(digits.data() + first, digits.size() - first);
    }
}

// One writer per base, indexed by the base itself; the slots of 0 and 1, which no caller passes,
// hold base 2's writer so that every slot is a valid instantiation.
template <std::size_t... kBases>
constexpr auto WordWriters(std::index_sequence<kBases...> /*bases*/) {
    return std::array<void (*)(std::string&, Word), sizeof...(kBases)>{
        &AppendWordDigitsIn<std::max<unsigned>(static_cast<unsigned>(kBases), kMinBase)>...};
}

// The integer digits as AppendIntegerDigits writes them: "0" for zero, upper case.
void AppendInteger(std::string& text, Word integer, Base base) {
    static constexpr auto kWriters = WordWriters(std::make_index_sequence<kMaxBase + 1>{});
    kWriters.at(base)(text, integer);
}

void AppendInteger(std::string& text, const mpz_class& integer, Base base) {
    AppendIntegerDigits(text, integer, base);
}

// The fraction remainder/denominator, remainder < denominator, as the writer ends its text: when
// anything is left, "," and the fraction loop's digits.
template <typename Int>
void AppendFraction(std::string& text, Int remainder, Int denominator, Base base) {
    if (remainder == 0) {
        return;
    }
    text.push_back(static_cast<char>(kSeparator));
    FractionDigitLoopOf<Int> digits(std::move(remainder), std::move(denominator), base);
    while (!digits.Done()) {
        text.push_back(DigitChar(digits.Next()));
    }
}

// What the writer writes for integer + remainder/denominator: every path of the writer ends here.
template <typename Int>
void AppendValue(std::string& text, const Int& integer, Int remainder, Int denominator, Base base) {
    AppendInteger(text, integer, base);
    AppendFraction(text, std::move(remainder), std::move(denominator), base);
}

// A value read from its text: integer + remainder/denominator, the fraction not reduced.
template <typename Int> struct ReadValue {
    Int integer;
    Int remainder;
    Int denominator;
};

// The integer of a digit text when it fits a word; digits at or above the base count as the
// reader counts them.
std::optional<Word> WordOfDigits(std::string_view digits, Base base) {
    Word value = 0;
    for (const char c : digits) {
        if (__builtin_mul_overflow(value, Word{base}, &value) ||
            __builtin_add_overflow(value, Word{AsciiDigitValue(CodeUnit(c))}, &value)) {
            return std::nullopt;
        }
    }
    return value;
}

// The value of a text in words, when its integer part fits one and its fraction's denominator,
// base^digits, is at most kMaxWordDenominator.
std::optional<ReadValue<Word>> WordValue(const PartsOf<char>& parts, Base base) {
    Word denominator = 1;
    for (std::size_t i = 0; i < parts.fraction.size(); ++i) {
        if (denominator > kMaxWordDenominator / base) {
            return std::nullopt;
        }
        denominator *= base;
    }
    const std::optional<Word> integer = WordOfDigits(parts.integer, base);
    const std::optional<Word> fraction = WordOfDigits(parts.fraction, base);
    if (!integer || !fraction) {
        return std::nullopt;
    }
    // Digits at or above the base can make the fraction one or more.
    ReadValue<Word> value{*integer, *fraction % denominator, denominator};
    if (__builtin_add_overflow(value.integer, *fraction / denominator, &value.integer)) {
        return std::nullopt;
    }
    return value;
}

ReadValue<mpz_class> GmpValue(const PartsOf<char>& parts, Base base) {
    ReadValue<mpz_class> value{ValueOfDigits(parts.integer, base),
                               ValueOfDigits(parts.fraction, base),
                               Power(base, static_cast<unsigned long>(parts.fraction.size()))};
    if (value.remainder >= value.denominator) {
        value.integer += value.remainder / value.denominator;
        value.remainder %= value.denominator;
    }
    return value;
}

// Bits per digit of a base that is a power of two, 0 for any other base.
unsigned BitsPerDigit(Base base) {
    return std::has_single_bit(static_cast<unsigned>(base))
               ? static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(base)))
               : 0;
}

// The integer digits of one power of two base written in another, its bits regrouped from the
// last digit up, in one pass; nothing when a digit is at or above its base. The text is sized to
// the digits GMP writes, without leading zeros, so nothing is moved afterwards.
bool AppendRegrouped(std::string& text, std::string_view digits, Base from, Base to) {
    const unsigned fromBits = BitsPerDigit(from);
    const unsigned toBits = BitsPerDigit(to);
    // Characters outside the alphabet are zero digits too.
    while (!digits.empty() && AsciiDigitValue(CodeUnit(digits.front())) == 0) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        text.push_back('0');
        return true;
    }
    const Word top = AsciiDigitValue(CodeUnit(digits.front()));
    const std::size_t bits =
        (digits.size() - 1) * fromBits + static_cast<std::size_t>(std::bit_width(top));
    const std::size_t count = (bits + toBits - 1) / toBits;
    const std::size_t start = text.size();
    text.resize(start + count);
    char* const first = text.data() + start;
    char* out = first + count;
    unsigned pending = 0; // bits in `group` not yet written
    Word group = 0;
    for (auto c = digits.rbegin(); c != digits.rend(); ++c) {
        const Word value = AsciiDigitValue(CodeUnit(*c));
        if (value >= from) {
            text.resize(start);
            return false;
        }
        group |= value << pending;
        pending += fromBits;
        // The top digit's leading zero bits find the text full.
        for (; pending >= toBits && out != first; pending -= toBits, group >>= toBits) {
            *--out = kDigitAlphabet[group & (to - 1U)];
        }
    }
    if (out != first) {
        *--out = kDigitAlphabet[group];
    }
    return true;
}

} // namespace

mpq_class ConvertToDec(TextView text, Base base) {
    return ValueOfText(text, base);
}

mpq_class ConvertToDec(std::string_view text, Base base) {
    return ValueOfText(text, base);
}

void ConvertFromDec(Base base, const mpq_class& value, std::string& written) {
    written.clear();
    const mpz_class& denominator = value.get_den();
    // An integer needs no division, and GMP writes its sign.
    if (denominator == 1) {
        AppendIntegerDigits(written, value.get_num(), base);
        return;
    }
    ValueParts parts = SplitValue(value);
    if (parts.negative) {
        written.push_back('-');
    }
    AppendValue(written, parts.integer, std::move(parts.remainder), denominator, base);
}

Text ConvertFromDec(Base base, const mpq_class& value) {
    std::string written;
    ConvertFromDec(base, value, written);
    return FromAscii(written);
}

void ConvertDigits(std::string_view text, Base from, Base to, std::string& written) {
    const PartsOf<char> parts = SplitAtSeparator(text);
    written.clear();
    if (const auto value = WordValue(parts, from)) {
        AppendValue(written, value->integer, value->remainder, value->denominator, to);
        return;
    }
    // Long power-of-two numbers: the integer digits need no number in between, and the fraction
    // is read on its own, unless digits above its base carry into the integer.
    if (BitsPerDigit(from) != 0 && BitsPerDigit(to) != 0 &&
        AppendRegrouped(written, parts.integer, from, to)) {
        ReadValue<mpz_class> fraction = GmpValue({{}, parts.fraction}, from);
        if (fraction.integer == 0) {
            AppendFraction(written, std::move(fraction.remainder), std::move(fraction.denominator),
                           to);
            return;
        }
        written.clear();
    }
    ReadValue<mpz_class> value = GmpValue(parts, from);
    AppendValue(written, value.integer, std::move(value.remainder), std::move(value.denominator),
                to);
}

std::string ConvertDigits(std::string_view text, Base from, Base to) {
    std::string written;
    ConvertDigits(text, from, to, written);
    return written;
}

} // namespace radixel
