#pragma once

// Pieces the digit reader (radixread.cpp), the writer (radixwrite.cpp) and the direct digit
// conversions (digitconvert.cpp) share. Not for callers outside the engine's radix files.

#include "engine/radix.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace radixel::radixshared {

using Word = std::uint64_t;

template <typename Char> struct PartsOf {
    std::basic_string_view<Char> integer;
    std::basic_string_view<Char> fraction;
};

template <typename Char> PartsOf<Char> SplitAtSeparator(std::basic_string_view<Char> text) {
    // A code unit at a time is slow over a million digits; bytes go through memchr already.
    std::size_t comma = 0;
    if constexpr (std::is_same_v<Char, char16_t>) {
        comma = FindCodeUnit(text, kSeparator);
    } else {
        comma = FindByte(text, static_cast<char>(kSeparator));
    }
    return {text.substr(0, comma), comma == std::basic_string_view<Char>::npos
                                       ? std::basic_string_view<Char>{}
                                       : text.substr(comma + 1)};
}

// Digit values of the ASCII digits and letters of either case in a table of kSize bytes, none
// for every other entry.
template <std::size_t kSize>
constexpr std::array<unsigned char, kSize> DigitValueTable(unsigned char none) {
    std::array<unsigned char, kSize> values{};
    values.fill(none);
    for (unsigned char d = 0; d < 10; ++d) {
        values['0' + d] = d;
    }
    for (unsigned char d = 0; d < 6; ++d) {
        values['A' + d] = static_cast<unsigned char>(10 + d);
        values['a' + d] = static_cast<unsigned char>(10 + d);
    }
    return values;
}

// Digit values of the ASCII code units, as DigitValue gives them but with 0 for the characters
// outside the alphabet: a table lookup in place of the comparisons of DigitValue.
inline constexpr auto kAsciiDigitValues = DigitValueTable<128>(0);

inline unsigned char AsciiDigitValue(char16_t c) {
    return c < kAsciiDigitValues.size() ? kAsciiDigitValues[c] : 0;
}

// The integer a digit text stands for, read as ConvertToDec reads it: digits may be at or above
// the base, characters outside the alphabet are zero digits.
mpz_class ValueOfDigits(std::string_view text, Base base);
mpz_class ValueOfDigits(TextView text, Base base);

// Room a word's digits need where a WordWriter puts them: 64 binary digits, and up to seven
// bytes beyond the last digit that it may scribble on (the next text written overwrites them).
inline constexpr std::size_t kWordWriterRoom = 72;

// Writes a word's integer digits in one base at out, as AppendIntegerDigits writes them ("0" for
// zero, upper case), and returns how many it wrote.
using WordWriter = std::size_t (*)(char* out, Word integer);
WordWriter WordWriterFor(Base base);

// The integer digits as AppendIntegerDigits writes them: "0" for zero, upper case.
void AppendInteger(std::string& text, Word integer, Base base);
void AppendInteger(std::string& text, const mpz_class& integer, Base base);

// Text written in place at a pointer, for the writers that put a short result straight where it
// goes; the caller gives it the room.
struct TextAt {
    char* end;
    void push_back(char c) { *end++ = c; }
};

// The fraction remainder/denominator, remainder < denominator, as the writer ends its text: when
// anything is left, "," and the fraction loop's digits. Out is a std::string or a TextAt.
template <typename Int, typename Out>
void AppendFraction(Out& text, Int remainder, Int denominator, Base base) {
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

} // namespace radixel::radixshared
