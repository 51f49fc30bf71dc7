#pragma once

#include "engine/radix.h"
#include "engine/text.h"

#include <bitset>
#include <cstdint>
#include <string_view>

namespace radixel {

// A set of 8-bit character codes; code units of 256 and above belong to no set.
using CharSet = std::bitset<256>;

inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kDroppedKey = 0;

bool Contains(const CharSet& set, char16_t c);

// What the base fields admit: Backspace, ",", "." and the decimal digits.
const CharSet& BaseKeys();
// What the number and result fields admit: BaseKeys plus "A"-"F" and "a"-"f".
const CharSet& NumberKeys();

// The key filter: a key outside the set becomes kDroppedKey, and "." becomes ",".
char16_t FilterKey(char16_t key, const CharSet& allowed);

// The same rule for text that arrives whole (paste, drop, input method): admitted characters
// stay, "." becomes ",", and everything else, Backspace included, is dropped.
Text FilterText(TextView text, const CharSet& allowed);

// True when every character, upper-cased, may stand in a number of the base.
bool CheckNumber(TextView text, Base base);
// The same for the bytes of UTF-8 text: a byte outside ASCII is never admitted, as no character
// beyond ASCII is.
bool CheckNumber(std::string_view text, Base base);

// The base range rule for a value already read.
bool IsBaseAccepted(std::int64_t value);

} // namespace radixel
