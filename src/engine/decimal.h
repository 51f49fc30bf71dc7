#pragma once

#include "engine/text.h"

#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string>
#include <string_view>

namespace radixel {

// Largest decimal exponent StrToFloat takes. 10^1000000 needs about 415 KB, and every later
// step stays fast; an exponent beyond it is an unreadable number, not an exhausted memory.
inline constexpr std::int64_t kMaxDecimalExponent = 1'000'000;

// Significant digits of decimal output.
inline constexpr int kDecimalDigits = 15;

// The separator of the decimal conversions for the locale's decimal point: that point when it
// is one code unit, otherwise the "," the input fields produce.
char16_t DecimalSeparatorOf(TextView localePoint);

// Reads decimal text exactly: blanks around it, a sign, digits with one decimal separator
// (the locale's, or "," which the input fields always produce), either digit run may be empty,
// and an exponent. Nothing for any other text; FloatErrorMessage says why.
std::optional<mpq_class> StrToFloat(TextView text, char16_t decimalSeparator);
// The same for ASCII text, such as a number that passed CheckNumber. A byte beyond ASCII is read
// as the code unit of its value, so a separator beyond ASCII is never found here.
std::optional<mpq_class> StrToFloat(std::string_view ascii, char16_t decimalSeparator);

// A non-zero value's magnitude rounded to 15 significant digits, as FloatToStr writes it. With E
// the decimal exponent of the value (0,d1d2d3... × 10^E), d1 to d15 are kept and d16 decides: 5 or
// more rounds d15 up.
struct DecimalRounding {
    std::int64_t exponent = 0; // E
    std::string leading;       // d1 to d15, before rounding
    char deciding = '0';       // d16
    bool exact = true;         // d16 and every digit after it are 0: nothing is lost
    bool roundedUp = false;
    std::string digits; // the digits written: rounded, trailing zeros dropped
    // E of the rounded value: one more than E when 99...9 rounds up to 100...0.
    std::int64_t digitsExponent = 0;
};
DecimalRounding RoundToSignificantDigits(const mpq_class& magnitude);

// Whether a value whose rounding has this digitsExponent is written in scientific form.
constexpr bool WrittenScientific(std::int64_t digitsExponent) {
    return digitsExponent > kDecimalDigits || digitsExponent < -3;
}

// Writes a value with 15 significant digits, rounding on the sixteenth, in fixed form for
// decimal exponents -3..15 and in scientific form ("1E15", "9E-5") outside them.
Text FloatToStr(const mpq_class& value, char16_t decimalSeparator);

// Reads a decimal integer of the 32-bit signed range (sign and leading zeros allowed).
// Nothing for any other text; IntErrorMessage says why.
std::optional<std::int32_t> StrToInt(TextView text);
Text IntToStr(std::int64_t value);

} // namespace radixel
