#pragma once

// Numbers as the steps of an explanation write them for a reader: values in decimal (exact, as
// a common fraction or by their first digits), long digit runs by their ends, counts with the
// Russian word forms that go with them.

#include "engine/text.h"
#include "solution/explanation/period.h"
#include "solution/explanation/runends.h"

#include <algorithm>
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

// An exponent in Unicode's raised digits and minus: "⁻²²".
Text Superscript(std::int64_t exponent);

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

// A denominator 2^twos · 5^fives: a fraction over it ends after Places() decimal digits.
struct DecimalPlaces {
    std::uint64_t twos = 0;
    std::uint64_t fives = 0;

    std::uint64_t Places() const { return std::max(twos, fives); }
};
// Nothing for a denominator with another prime factor. A caller that writes many fractions over
// one long denominator finds its places once and passes them to the overloads below that take
// them (they must be those of the value's denominator).
std::optional<DecimalPlaces> DecimalPlacesOf(const mpz_class& den);

// The digits after the separator of a fraction 0 < f < 1 that ends in decimal, exact, by their
// ends when the rule finds them too many; nothing for a fraction that does not end.
std::optional<Text> DecimalFractionDigits(const mpq_class& fraction, RunEnds rule);
std::optional<Text> DecimalFractionDigits(const mpq_class& fraction, RunEnds rule,
                                          const std::optional<DecimalPlaces>& places);

// A text too long to read by its ends, "…" between them; the rest of it as it is.
Text EndsText(TextView text, RunEnds rule);

// A count and the word after it, the one place that words a count of things: "1 деление",
// "3 деления", "≈1,23·10⁴⁰ цифр".
Text CountOf(std::uint64_t count, TextView one, TextView few, TextView many);
Text CountOf(const mpz_class& count, TextView one, TextView few, TextView many);

// A count worded once for the several places that word it: written out, or when too long to
// read by its leading digits and its order of magnitude ("≈1,23·10⁴⁰"); a period's length of a
// million digits is read so once, at the cost of a division as long.
class WordedCount {
public:
    WordedCount() = default;
    explicit WordedCount(const mpz_class& count);

    // As CountOf.
    Text Of(TextView one, TextView few, TextView many) const;

private:
    Text number_ = u"0";
    std::uint64_t lastDigits_ = 0; // the count modulo 100, which chooses the word's form
    bool approximate_ = false;
};

// "21 цифра"; after "после" and "из": "после 1 цифры", "из 4 цифр".
Text DigitCount(const mpz_class& count);
Text DigitCount(const WordedCount& count);
Text DigitsGenitive(const mpz_class& count);
Text DigitsGenitive(const WordedCount& count);

// The separator of the steps' own words and digits, named after "после".
inline constexpr TextView kSeparatorGenitive = u"запятой";

// A value in decimal: an integer or a fraction that ends, exact (by its ends when long); a common
// fraction ("2/3", "1 1/3") when that is short; otherwise its first digits ("0,333…", to be read
// as approximate).
enum class DecimalForm { Positional, Common, Approximate };
struct DecimalValue {
    Text text;
    DecimalForm form = DecimalForm::Positional;
    // For an approximate value, where its digits after the separator begin in text (2 in
    // "0,333…"); nothing when its first digits are scaled by a power of ten ("3,33…·10⁻¹²").
    std::optional<std::size_t> fractionAt;
};
DecimalValue DecimalOf(const mpq_class& value, char16_t separator);
DecimalValue DecimalOf(const mpq_class& value, char16_t separator,
                       const std::optional<DecimalPlaces>& places);
// The same as one text, "≈" before the first digits of an approximate value.
Text DecimalText(const mpq_class& value, char16_t separator);
Text DecimalText(const mpq_class& value, char16_t separator,
                 const std::optional<DecimalPlaces>& places);

// How far digits·10^exponent, the rounding of a magnitude whole + part (0 ≤ part < 1), lies from
// it, written as DecimalOf writes |magnitude − rounded|, and whether the rounding lies below
// it. For a magnitude of a million digits this takes a short quotient of it, not the power of
// ten of as many digits the exact difference would. Nothing where that does not decide, or
// where the magnitude is too short for it; the exact difference then says the same.
struct RoundedDistance {
    DecimalValue difference;
    bool below = false;
};
std::optional<RoundedDistance> DistanceToRounded(const mpz_class& whole, const mpq_class& part,
                                                 const mpz_class& digits, std::int64_t exponent,
                                                 char16_t separator);

// A digit of the target base: "7", or "12 (C)" for a letter.
Text DigitName(int digit);

// The number as typed, shortened to its ends and its length when it is too long to read.
Text ShortNumberText(TextView number);

} // namespace radixel
