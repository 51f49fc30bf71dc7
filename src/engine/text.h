#pragma once

#include <string>
#include <string_view>

namespace radixel {

// Field texts are UTF-16 code units, as the window's text fields hold them.
using Text = std::u16string;
using TextView = std::u16string_view;

// Upper-cases the ASCII letters only; every other code unit stays as it is.
Text AsciiUpper(TextView text);
char16_t AsciiUpper(char16_t c);

// Conversions at the edges of the program (command line, messages). Malformed UTF-8 becomes
// U+FFFD, so it can never pass a digit check.
Text FromUtf8(std::string_view utf8);
std::string ToUtf8(TextView text);

// Widens ASCII text (digits, letters, separators) to code units.
Text FromAscii(std::string_view ascii);

} // namespace radixel
