#pragma once

#include "engine/text.h"

#include <bit>
#include <cstdint>
#include <gmpxx.h>
#include <string>
#include <string_view>
#include <utility>

namespace radixel {

// A numeral-system base, 2 to 16. Callers keep other values out (see inputrules.h).
using Base = std::uint8_t;

inline constexpr Base kMinBase = 2;
inline constexpr Base kMaxBase = 16;

// Base 10 is read and written by the decimal text conversions (decimal.h), not by the digit
// routines here.
inline constexpr Base kDecimalBase = 10;

// The digits of every base, by value; output is upper case.
inline constexpr std::string_view kDigitAlphabet = "0123456789ABCDEF";

// The number separator, on input and on output of the digit routines.
inline constexpr char16_t kSeparator = u',';

// Most fraction digits the writer produces; it cuts, it does not round.
inline constexpr int kMaxFractionDigits = 6;
// The writer also stops once what is left of the fraction is at or below 10^-kFractionCutExponent.
inline constexpr unsigned long kFractionCutExponent = 8;

// Binary digits per digit of a base that is a power of two (1 for 2, 4 for 16), 0 for any other
// base: between two such bases a number's bits are regrouped rather than converted.
constexpr unsigned BitsPerDigit(Base base) {
    return std::has_single_bit(unsigned{base})
               ? static_cast<unsigned>(std::countr_zero(unsigned{base}))
               : 0;
}

// The value of a digit "0"-"9", "A"-"F" or "a"-"f", or -1 for any other code unit.
int DigitValue(char16_t c);
char DigitChar(int value);

// A number text split at its first ",": the integer digits before it and the fraction digits
// after it, further "," included. Either may be empty; without a "," the fraction is.
struct NumberParts {
    TextView integer;
    TextView fraction;
};
NumberParts SplitNumber(TextView text);

// A value split as the writer splits it: the sign, the integer part of the magnitude and what is
// left of it over the value's denominator, 0 <= remainder < denominator.
struct ValueParts {
    bool negative = false;
    mpz_class integer;
    mpz_class remainder;
};
ValueParts SplitValue(const mpq_class& value);

// One digit of a fraction remainder/denominator written in the base: the integer part of the
// fraction times the base. remainder becomes what is left over the same denominator.
int NextFractionDigit(mpz_class& remainder, const mpz_class& denominator, Base base);
// The same in a machine word, for any denominator of a word: remainder times the base goes
// through 128 bits when it leaves the word, as it does for 19 decimal fraction digits.
int NextFractionDigit(std::uint64_t& remainder, std::uint64_t denominator, Base base);
// The same in two words, GCC's and Clang's 128-bit integer, for denominators up to 2^124, where
// remainder times the base still fits.
__extension__ typedef unsigned __int128 WideWord;
int NextFractionDigit(WideWord& remainder, WideWord denominator, Base base);

// 10^kFractionCutExponent: the writer stops once remainder * kThresholdScale <= denominator.
inline constexpr unsigned long kThresholdScale = [] {
    unsigned long scale = 1;
    for (unsigned long i = 0; i < kFractionCutExponent; ++i) {
        scale *= 10;
    }
    return scale;
}();

// Why the writer's fraction digits stop: nothing is left, what is left is at or below 10^-8, or
// six digits are written.
enum class FractionStop { NothingLeft, Threshold, DigitLimit };

// The writer's fraction loop, a digit at a time, so that whoever tells the digits follows the loop
// ConvertFromDec runs rather than a copy of it. Int is mpz_class, or std::uint64_t for the
// fractions whose denominator fits a word. The digits and the stop depend only
// on the fraction's value, not on how far remainder/denominator is reduced.
template <typename Int> class FractionDigitLoopOf {
public:
    // The fraction remainder/denominator, 0 <= remainder < denominator.
    FractionDigitLoopOf(Int remainder, Int denominator, Base base)
        : remainder_(std::move(remainder)), denominator_(std::move(denominator)),
          // For integers, remainder * 10^8 <= denominator is remainder <= denominator div 10^8.
          threshold_(denominator_ / kThresholdScale), base_(base) {}

    bool Done() const { return written_ >= kMaxFractionDigits || remainder_ <= threshold_; }
    // The next digit; only while not Done.
    int Next() {
        ++written_;
        return NextFractionDigit(remainder_, denominator_, base_);
    }
    // Why the loop stopped; only once Done.
    FractionStop Stop() const {
        if (remainder_ == 0) {
            return FractionStop::NothingLeft;
        }
        return written_ >= kMaxFractionDigits ? FractionStop::DigitLimit : FractionStop::Threshold;
    }

    int Written() const { return written_; }
    // What is left of the fraction: Remainder() / Denominator().
    const Int& Remainder() const { return remainder_; }
    const Int& Denominator() const { return denominator_; }

private:
    Int remainder_;
    Int denominator_;
    Int threshold_;
    Base base_;
    int written_ = 0;
};

using FractionDigitLoop = FractionDigitLoopOf<mpz_class>;

// Reads a number text in the given base into its exact value. The first "," starts the
// fraction. Reading is permissive: digits are not compared with the base ("FF" in base 2 is
// 45), and any character outside the alphabet is a zero digit that keeps its place. The bytes
// are read as code units of the same values.
mpq_class ConvertToDec(TextView text, Base base);
mpq_class ConvertToDec(std::string_view text, Base base);

// Writes a value in the given base: the integer digits ("0" for none), then, when a fraction is
// left, "," and at most six fraction digits, cut off once the rest is at or below 10^-8.
// Negative values get a leading "-".
Text ConvertFromDec(Base base, const mpq_class& value);
// The same in ASCII into written, whose memory is kept for the next number.
void ConvertFromDec(Base base, const mpq_class& value, std::string& written);

// ConvertFromDec(to, ConvertToDec(text, from)) in ASCII, without the exact value in between:
// in machine words when the integer part and the fraction's denominator fit them (for decimal
// text: an integer part below 2^64 and up to 19 fraction digits), by regrouping the digits'
// bits when both bases are powers of two, and through GMP otherwise. The text is the same on
// every path.
std::string ConvertDigits(std::string_view text, Base from, Base to);
// The same into written, whose memory is kept for the next number.
void ConvertDigits(std::string_view text, Base from, Base to, std::string& written);

// ConvertDigits for the numbers a batch is mostly made of, with the check of their digits in the
// same pass: digits of the old base and at most one ",", few enough for the integer part and the
// fraction's denominator to fit a machine word (16 hex digits, 19 decimal, 64 binary; one fewer
// after the ","), or else two words, up to 2^124 (31 hex digits, 37 decimal, 124 binary on
// either side). What depends only on the two bases is chosen once, for every number.
class WordDigitConverter {
public:
    // Most bytes Write puts at out: the result and the scratch its writers leave beyond it.
    static constexpr std::size_t kRoom = 144;

    // The new base is not 10: decimal results come from the decimal writer.
    WordDigitConverter(Base from, Base to);

    // For a text of that kind, writes at out (kRoom bytes) what ConvertDigits writes for it and
    // returns its length; for any other text, including every one CheckNumber rejects, returns 0
    // and what it wrote means nothing.
    std::size_t Write(std::string_view text, char* out) const {
        return write_(text, to_, writeInteger_, out);
    }

private:
    using IntegerWriter = std::size_t (*)(char* out, std::uint64_t integer);
    using NumberWriter = std::size_t (*)(std::string_view text, Base to, IntegerWriter writeInteger,
                                         char* out);

    NumberWriter write_;
    IntegerWriter writeInteger_;
    Base to_;
};

} // namespace radixel
