#pragma once

// Exact-arithmetic pieces shared by the readers, the writers and the explanation of a
// conversion, so that they all count digits and powers the same way.

#include "engine/radix.h"

#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string>

namespace radixel {

mpz_class Power(unsigned long base, std::uint64_t exponent);

// A count or length as an integer. gmpxx has no constructor from a 64-bit count where
// unsigned long has 32 bits (Windows), and comparing mpz_class with std::size_t is ambiguous
// there, so counts go through this.
mpz_class CountAsMpz(std::uint64_t count);

// base^exponent for an exponent of either sign.
mpq_class SignedPower(unsigned long base, std::int64_t exponent);

// Appends the digits of an integer in the base, upper case, written by GMP straight into the
// text; a negative integer gets GMP's "-".
void AppendIntegerDigits(std::string& text, const mpz_class& integer, Base base);

// floor(|value| * 10^shift), and the remainder over the scaled denominator (the divisor).
struct ScaledValue {
    mpz_class quotient;
    mpz_class remainder;
    mpz_class divisor;
};
ScaledValue ScaleByPowerOfTen(const mpq_class& value, std::int64_t shift);
// The quotient alone, without the work of the remainder. For long operands it comes from
// ApproximateScaledQuotient where that decides, otherwise from the exact division.
mpz_class ScaledQuotient(const mpq_class& value, std::int64_t shift);

// floor(|num / den| * base^shift) for a positive den, the same way: the ends of a long integer's
// digits in any base cost a short quotient, not a conversion.
mpz_class ScaledQuotientIn(const mpz_class& num, const mpz_class& den, std::int64_t shift,
                           unsigned long base);

// floor(|value| * 10^shift) from a short floating quotient of the operands' leading bits, for a
// non-zero value whose scaled magnitude has a few dozen bits at most: nothing when the quotient
// lies too close to an integer to decide, which only the exact division settles. A decided
// quotient is never that of an integer: the scaled value then has a remainder.
std::optional<mpz_class> ApproximateScaledQuotient(const mpq_class& value, std::int64_t shift);

// Whether ScaledQuotient takes the floating quotient first: operands long enough that the exact
// division, and the power of ten, cost more than the short one.
bool LongForExactQuotient(const mpq_class& value, std::int64_t shift);

// |integer| mod 10^exponent, the last digits of a long integer. Up to 10^27 from the remainders
// by 2^exponent and 5^exponent, which a word holds: a pass over the limbs with no division by a
// number of two words in each.
mpz_class LastDecimalDigits(const mpz_class& integer, unsigned exponent);

// numerator / base^exponent in lowest terms. The only factors the two can share are the base's
// primes, so those are taken out one prime at a time, never by a gcd of two long numbers.
mpq_class OverBasePower(mpz_class numerator, unsigned long base, unsigned long exponent);

} // namespace radixel
