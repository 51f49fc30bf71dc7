// Digit text to digit text without the exact value in between.

#include "engine/exact.h"
#include "engine/radix.h"
#include "engine/radixshared.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace radixel {

namespace {

using radixshared::AppendFraction;
using radixshared::AppendValue;
using radixshared::AsciiDigitValue;
using radixshared::PartsOf;
using radixshared::SplitAtSeparator;
using radixshared::ValueOfDigits;
using radixshared::Word;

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

// The value of a text in words, when its integer part and its fraction's denominator,
// base^digits, fit one.
std::optional<ReadValue<Word>> WordValue(const PartsOf<char>& parts, Base base) {
    Word denominator = 1;
    for (std::size_t i = 0; i < parts.fraction.size(); ++i) {
        if (denominator > std::numeric_limits<Word>::max() / base) {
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

// Regrouping when every digit written takes a whole number of digits read (2 to 16, 2 to 8,
// 2 to 4, 4 to 16): a fixed count of digits per output digit, from the last up, with no bits
// carried over. The groups never outnumber count (the top digit is not zero); with digits below
// the base they fill it. False when a digit is at or above its base; what was written is then
// garbage.
template <unsigned kFromBits, unsigned kPerGroup>
bool GatherWholeGroups(char* first, std::size_t count, std::string_view digits, Base to) {
    const char* in = digits.data() + digits.size();
    char* out = first + count;
    unsigned seen = 0; // every digit value ORed: one at or above the base sets a higher bit
    for (std::size_t group = digits.size() / kPerGroup; group > 0; --group) {
        in -= kPerGroup;
        unsigned bits = 0;
        for (unsigned k = 0; k < kPerGroup; ++k) {
            const unsigned value = AsciiDigitValue(CodeUnit(in[k]));
            seen |= value;
            bits = (bits << kFromBits) | value;
        }
        *--out = kDigitAlphabet[bits & (to - 1U)];
    }
    if (in != digits.data()) {
        unsigned bits = 0;
        for (const char* c = digits.data(); c != in; ++c) {
            const unsigned value = AsciiDigitValue(CodeUnit(*c));
            seen |= value;
            bits = (bits << kFromBits) | value;
        }
        *--out = kDigitAlphabet[bits & (to - 1U)];
    }
    return seen < (1U << kFromBits);
}

// The gathering for the pair, or nothing when a digit written does not take whole digits read.
using Gatherer = bool (*)(char*, std::size_t, std::string_view, Base);
Gatherer GathererFor(unsigned fromBits, unsigned toBits) {
    if (fromBits == 1) {
        switch (toBits) {
        case 2:
            return &GatherWholeGroups<1, 2>;
        case 3:
            return &GatherWholeGroups<1, 3>;
        case 4:
            return &GatherWholeGroups<1, 4>;
        default:
            return nullptr;
        }
    }
    return fromBits == 2 && toBits == 4 ? &GatherWholeGroups<2, 2> : nullptr;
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
    if (const Gatherer gather = GathererFor(fromBits, toBits)) {
        if (gather(first, count, digits, to)) {
            return true;
        }
        text.resize(start);
        return false;
    }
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
