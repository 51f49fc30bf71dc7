#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace radixel {

// Field texts are UTF-16 code units, as the window's text fields hold them.
using Text = std::u16string;
using TextView = std::u16string_view;

// A code unit of either kind of text by its value: a byte of UTF-8 text is unsigned, so a byte
// beyond ASCII never passes for a character of the alphabet or a blank.
template <typename Char> constexpr char16_t CodeUnit(Char c) {
    return static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(c));
}

// Upper-cases the ASCII letters only; every other code unit stays as it is.
Text AsciiUpper(TextView text);

// The position of the first byte equal to byte at or after from, or npos. memchr pays a call and
// its set-up even where the byte is a few places on, as in the short lines of a batch, so the
// first few bytes are looked at one by one.
inline std::size_t FindByte(std::string_view text, char byte, std::size_t from = 0) {
    constexpr std::size_t kNear = 16;
    const std::size_t near = from + kNear < text.size() ? from + kNear : text.size();
    for (std::size_t i = from; i < near; ++i) {
        if (text[i] == byte) {
            return i;
        }
    }
    return near < text.size() ? text.find(byte, near) : std::string_view::npos;
}

// The position of the first code unit equal to unit at or after from, or npos: a search at the
// speed of memchr, for a separator in a number of a million digits.
std::size_t FindCodeUnit(TextView text, char16_t unit, std::size_t from = 0);
// How many code units of the text equal unit, in one pass without branches.
std::size_t CountCodeUnit(TextView text, char16_t unit);
char16_t AsciiUpper(char16_t c);

// Conversions at the edges of the program (command line, messages). Malformed UTF-8 becomes
// U+FFFD, so it can never pass a digit check.
Text FromUtf8(std::string_view utf8);
std::string ToUtf8(TextView text);
// The same, appended to utf8: a long text goes where room was made for it, not into a copy.
void AppendUtf8(std::string& utf8, TextView text);

// Widens ASCII text (digits, letters, separators) to code units.
Text FromAscii(std::string_view ascii);

} // namespace radixel
