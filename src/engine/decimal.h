#pragma once

#include "engine/text.h"

#include <cstdint>
#include <gmpxx.h>

namespace radixel {

// Largest decimal exponent StrToFloat takes. 10^1000000 needs about 415 KB, and every later
// step stays fast; an exponent beyond it is an unreadable number, not an exhausted memory.
inline constexpr std::int64_t kMaxDecimalExponent = 1'000'000;

// Significant digits of decimal output.
inline constexpr int kDecimalDigits = 15;

// Reads decimal text exactly: blanks around it, a sign, digits with one decimal separator
// (the locale's, or "," which the input fields always produce), either digit run may be empty,
// and an exponent. Anything else throws ConvertError "'text' is not a valid floating point
// value".
mpq_class StrToFloat(TextView text, char16_t decimalSeparator);

// Writes a value with 15 significant digits, rounding on the sixteenth, in fixed form for
// decimal exponents -3..15 and in scientific form ("1E15", "9E-5") outside them.
Text FloatToStr(const mpq_class& value, char16_t decimalSeparator);

// Reads a decimal integer of the 32-bit signed range (sign and leading zeros allowed).
// Anything else throws ConvertError "''text'' is not a valid integer value".
std::int32_t StrToInt(TextView text);
Text IntToStr(std::int64_t value);

// The message of a number text that cannot be read as a floating-point value.
Text FloatErrorMessage(TextView text);

} // namespace radixel
