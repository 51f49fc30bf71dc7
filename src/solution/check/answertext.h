#pragma once

// The student's answer read as a number of any base, before anything is compared with the
// conversion. Internal to the answer check.

#include "engine/radix.h"
#include "engine/text.h"
#include "solution/check/answercheck.h"

#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace radixel::check::detail {

TextView Trim(TextView text);
std::string StripLeadingZeros(std::string_view digits);
std::string StripTrailingZeros(std::string_view digits);
std::string Upper(std::string text);

// The answer read as a number of any base: its sign, digits and period as typed, upper-cased.
struct ParsedAnswer {
    bool negative = false;
    std::string integer;
    std::string fraction;
    std::string period;
    bool hasPeriod = false;
    bool lowerCase = false;
    // The first digit the target base does not have, and where it stands.
    std::optional<char> foreignDigit;
    DigitPlace foreignPlace;
    // Base 10: the power of ten after «E», as the Convert command writes large and small values.
    std::optional<std::int64_t> exponent;
};

// The answer's digits, or why it is no number: a blank inside, two commas, a stray character.
// The text is trimmed and not empty.
std::variant<ParsedAnswer, Text> ParseAnswer(TextView text, Base base, char16_t decimalSeparator);

// The value the answer writes, its period included, without the sign and the exponent.
mpq_class ValueOf(const ParsedAnswer& parsed, Base base);

// The answer as the result field would hold the same text: upper case, the separator ",".
Text AsResultText(TextView answer, char16_t decimalSeparator);

} // namespace radixel::check::detail
