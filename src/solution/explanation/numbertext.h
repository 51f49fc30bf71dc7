#pragma once

// Numbers as the steps of an explanation write them for a reader: values in decimal (exact, as
// a common fraction or by their first digits), long digit runs by their ends, counts with the
// Russian word forms that go with them.

#include "engine/text.h"
#include "solution/explanation/period.h"
#include "solution/explanation/runends.h"

#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string>

namespace radixel {

inline constexpr TextView kEllipsis = u"…";

// Decimal numbers and typed numbers longer than this are shown by their ends and their length.
inline constexpr RunEnds kNumberRun{64, 24};

Text Number(std::uint64_t n);

// The Russian form of a word after a count: 1 цифра, 2 цифры, 5 цифр, 11 цифр, 21 цифра.
TextView Plural(std::uint64_t count, TextView one, TextView few, TextView many);
TextView Plural(const mpz_class& count, TextView one, TextView few, TextView many);

// "знака" or "знаков" after "после" or "из": "после 1 знака", "из 4 знаков".
TextView SignsGenitive(const mpz_class& count);

// A count; one too long to read by its leading digits and its order of magnitude ("≈1,23·10^40"),
// written with the separator of the decimal text around it.
Text CountText(const mpz_class& count, char16_t separator = u',');

// The digits of a run, by its ends when the rule finds it too long, "…" between them; a run
// without an end (a long period) keeps its first digits only.
Text RunDigits(const DigitRun& run, RunEnds rule);

// Decimal digits, shortened to their ends and their count when they are too many to read.
Text ShortDigits(const std::string& digits, RunEnds rule = kNumberRun);
// The same for an integer, without writing out all its digits: a number of a million digits
// costs one division by a power of ten, not a full conversion to decimal.
Text ShortDigits(const mpz_class& integer, RunEnds rule = kNumberRun);
// The same without the count: "123456…789012", for a cell that says its length elsewhere.
Text DigitEnds(const mpz_class& integer, RunEnds rule);

// The digits after the separator of a fraction 0 < f < 1 that ends in decimal, exact, by their
// ends when the rule finds them too many; nothing for a fraction that does not end.
std::optional<Text> DecimalFractionDigits(const mpq_class& fraction, RunEnds rule);

// A text too long to read by its ends, "…" between them; the rest of it as it is.
Text EndsText(TextView text, RunEnds rule);

// "знак" or "знака" ... after a count, the one place that words a count of things.
Text CountOf(std::uint64_t count, TextView one, TextView few, TextView many);

// The name of the separator in the steps' words: "запятой" for ",", "точки" for ".", neutral
// words for any other, so that "после запятой" never stands beside "0.5".
TextView SeparatorGenitive(char16_t separator);

// A value in decimal: an integer, an exact decimal fraction when it is short, a common fraction
// ("2/3", "1 1/3") when that is short, otherwise its first digits ("≈0,333…").
Text DecimalText(const mpq_class& value, char16_t separator);

// A digit of the target base: "7", or "12 (C)" for a letter.
Text DigitName(int digit);

// The number as typed, shortened to its ends and its length when it is too long to read.
Text ShortNumberText(const Text& number);

} // namespace radixel
