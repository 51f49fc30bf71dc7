#pragma once

#include "engine/text.h"

#include <cstdint>
#include <gmpxx.h>

namespace radixel {

// A numeral-system base, 2 to 16. Callers keep other values out (see inputrules.h).
using Base = std::uint8_t;

inline constexpr Base kMinBase = 2;
inline constexpr Base kMaxBase = 16;

// The number separator, on input and on output of the digit routines.
inline constexpr char16_t kSeparator = u',';

// Most fraction digits the writer produces; it cuts, it does not round.
inline constexpr int kMaxFractionDigits = 6;

// The value of a digit "0"-"9", "A"-"F" or "a"-"f", or -1 for any other code unit.
int DigitValue(char16_t c);
char DigitChar(int value);

// Reads a number text in the given base into its exact value. The first "," starts the
// fraction. Reading is permissive: digits are not compared with the base ("FF" in base 2 is
// 45), and any character outside the alphabet is a zero digit that keeps its place.
mpq_class ConvertToDec(TextView text, Base base);

// Writes a value in the given base: the integer digits ("0" for none), then, when a fraction is
// left, "," and at most six fraction digits, cut off once the rest is at or below 10^-8.
// Negative values get a leading "-".
Text ConvertFromDec(Base base, const mpq_class& value);

} // namespace radixel
