// Writing exact values as digit texts.

#include "engine/exact.h"
#include "engine/radix.h"
#include "engine/radixshared.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <utility>

namespace radixel {

namespace {

using radixshared::Word;

using radixshared::kWordWriterRoom;
using radixshared::WordWriter;

// The binary digits of 0 to 255, eight to a value, one after another.
constexpr std::array<char, 256 * 8> kOctets = [] {
    std::array<char, 256 * 8> octets{};
    for (unsigned value = 0; value < 256; ++value) {
        for (unsigned bit = 0; bit < 8; ++bit) {
            octets[value * 8 + 7 - bit] = ((value >> bit) & 1U) != 0 ? '1' : '0';
        }
    }
    return octets;
}();

// Binary output, the commonest, eight digits at a time from the top: the top group's leading
// zeros are skipped by starting its copy further on, and each copy of eight may run past the
// digits into the room beyond them.
std::size_t WriteBinary(char* out, Word integer) {
    const auto count = std::max<std::size_t>(1, static_cast<std::size_t>(std::bit_width(integer)));
    const std::size_t groups = (count + 7) / 8;
    const std::size_t top = count - 8 * (groups - 1);
    char* at = out;
    std::memcpy(at, &kOctets[8 * (integer >> (8 * (groups - 1))) + 8 - top], 8);
    at += top;
    for (std::size_t group = groups - 1; group > 0; --group) {
        std::memcpy(at, &kOctets[8 * ((integer >> (8 * (group - 1))) & 255U)], 8);
        at += 8;
    }
    return count;
}

// The digits of a word in the base; the base is a constant here, so the compiler divides by
// multiplying, or shifts for a power of two.
template <unsigned kBase> std::size_t WriteWordDigitsIn(char* out, Word integer) {
    if constexpr (kBase == 2) {
        return WriteBinary(out, integer);
    } else if constexpr (std::has_single_bit(kBase)) {
        // Each digit is a group of bits, found without waiting for the digit after it.
        constexpr unsigned kBits = std::countr_zero(kBase);
        const auto count = std::max<std::size_t>(1, (std::bit_width(integer) + kBits - 1) / kBits);
        for (char* at = out + count; at != out; integer >>= kBits) {
            *--at = kDigitAlphabet[integer & (kBase - 1)];
        }
        return count;
    } else {
        std::array<char, kWordWriterRoom> digits; // written from the end, as far as needed
        std::size_t first = digits.size();
        do {
            digits[--first] = kDigitAlphabet[integer % kBase];
            integer /= kBase;
        } while (integer != 0);
        std::memcpy(out, digits.data() + first, digits.size() - first);
        return digits.size() - first;
    }
}

// One writer per base, indexed by the base itself; the slots of 0 and 1, which no caller passes,
// hold base 2's writer so that every slot is a valid instantiation.
template <std::size_t... kBases>
constexpr auto WordWriters(std::index_sequence<kBases...> /*bases*/) {
    return std::array<WordWriter, sizeof...(kBases)>{
        &WriteWordDigitsIn<std::max<unsigned>(static_cast<unsigned>(kBases), kMinBase)>...};
}

} // namespace

namespace radixshared {

WordWriter WordWriterFor(Base base) {
    static constexpr auto kWriters = WordWriters(std::make_index_sequence<kMaxBase + 1>{});
    return kWriters.at(base);
}

void AppendInteger(std::string& text, Word integer, Base base) {
    std::array<char, kWordWriterRoom> digits;
    text.append(digits.data(), WordWriterFor(base)(digits.data(), integer));
}

void AppendInteger(std::string& text, const mpz_class& integer, Base base) {
    AppendIntegerDigits(text, integer, base);
}

} // namespace radixshared

char DigitChar(int value) {
    return kDigitAlphabet.at(static_cast<std::size_t>(value));
}

ValueParts SplitValue(const mpq_class& value) {
    ValueParts parts;
    parts.negative = sgn(value) < 0;
    const mpz_srcptr num = value.get_num_mpz_t();
    const mpz_srcptr den = value.get_den_mpz_t();
    const mp_bitcnt_t twos = mpz_scan1(den, 0);
    if (mpz_sizeinbase(den, 2) == twos + 1) {
        // A denominator 2^twos, as every value read in a power-of-two base has: a shift and the
        // low bits, not a division of a million-digit numerator by a number of two words.
        mpz_tdiv_q_2exp(parts.integer.get_mpz_t(), num, twos);
        mpz_tdiv_r_2exp(parts.remainder.get_mpz_t(), num, twos);
    } else {
        mpz_tdiv_qr(parts.integer.get_mpz_t(), parts.remainder.get_mpz_t(), num, den);
    }
    // Truncation leaves both with the sign of the value.
    mpz_abs(parts.integer.get_mpz_t(), parts.integer.get_mpz_t());
    mpz_abs(parts.remainder.get_mpz_t(), parts.remainder.get_mpz_t());
    return parts;
}

int NextFractionDigit(mpz_class& remainder, const mpz_class& denominator, Base base) {
    remainder *= base;
    mpz_class digit;
    mpz_tdiv_qr(digit.get_mpz_t(), remainder.get_mpz_t(), remainder.get_mpz_t(),
                denominator.get_mpz_t());
    return static_cast<int>(digit.get_ui());
}

int NextFractionDigit(Word& remainder, Word denominator, Base base) {
    Word product = 0;
    if (!__builtin_mul_overflow(remainder, Word{base}, &product)) {
        remainder = product % denominator;
        return static_cast<int>(product / denominator);
    }
    // Only denominators above 2^60 get here; the digit, below the base, still fits.
    const WideWord wide = static_cast<WideWord>(remainder) * base;
    remainder = static_cast<Word>(wide % denominator);
    return static_cast<int>(wide / denominator);
}

int NextFractionDigit(WideWord& remainder, WideWord denominator, Base base) {
    const WideWord product = remainder * base;
    const WideWord digit = product / denominator;
    remainder = product - digit * denominator;
    return static_cast<int>(digit);
}

void ConvertFromDec(Base base, const mpq_class& value, std::string& written) {
    written.clear();
    const mpz_class& denominator = value.get_den();
    // An integer needs no division, and GMP writes its sign.
    if (denominator == 1) {
        AppendIntegerDigits(written, value.get_num(), base);
        return;
    }
    ValueParts parts = SplitValue(value);
    // Room for the sign, GMP's terminating zero, the separator and the fraction digits: the
    // text is not doubled to make room for those few after a million integer digits.
    written.reserve(mpz_sizeinbase(parts.integer.get_mpz_t(), base) + 4 + kMaxFractionDigits);
    if (parts.negative) {
        written.push_back('-');
    }
    radixshared::AppendValue(written, parts.integer, std::move(parts.remainder), denominator, base);
}

Text ConvertFromDec(Base base, const mpq_class& value) {
    std::string written;
    ConvertFromDec(base, value, written);
    return FromAscii(written);
}

} // namespace radixel
