#include "engine/exact.h"

#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace radixel {

mpz_class Power(unsigned long base, std::uint64_t exponent) {
    // GMP takes an unsigned long, 32 bits on Windows; a larger exponent is a power no memory
    // holds, refused as an allocation would be rather than cut.
    if (exponent > std::numeric_limits<unsigned long>::max()) {
        throw std::bad_alloc();
    }
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), base, static_cast<unsigned long>(exponent));
    return power;
}

mpz_class CountAsMpz(std::uint64_t count) {
    mpz_class value;
    // One word of the host's byte order, most significant first.
    mpz_import(value.get_mpz_t(), 1, 1, sizeof count, 0, 0, &count);
    return value;
}

mpq_class SignedPower(unsigned long base, std::int64_t exponent) {
    return exponent >= 0 ? mpq_class(Power(base, static_cast<std::uint64_t>(exponent)))
                         : mpq_class(1, Power(base, static_cast<std::uint64_t>(-exponent)));
}

void AppendIntegerDigits(std::string& text, const mpz_class& integer, Base base) {
    const std::size_t start = text.size();
    // Room for the digits (sizeinbase may be one too many), a sign and GMP's terminating zero.
    text.resize(start + mpz_sizeinbase(integer.get_mpz_t(), base) + 2);
    // A negative base asks GMP for upper-case letters.
    mpz_get_str(text.data() + start, -static_cast<int>(base), integer.get_mpz_t());
    text.resize(start + std::strlen(text.data() + start));
}

namespace {

// What floor(|value| * 10^shift) divides, and by what: the value's numerator times the power and
// its denominator, or the numerator and the denominator times the power. The long numerator is
// read in place: copying a number of a million digits costs as much as the division after it.
struct ScaledDivision {
    // 0 when the numerator is divided as it stands; a numerator of 0 is 0 either way.
    mpz_class scaledNumerator;
    mpz_class divisor;
    const mpz_class& Numerator(const mpq_class& value) const {
        return scaledNumerator == 0 ? value.get_num() : scaledNumerator;
    }
};

ScaledDivision DivisionFor(const mpq_class& value, std::int64_t shift) {
    ScaledDivision division;
    mpz_class power = Power(10, static_cast<unsigned long>(shift >= 0 ? shift : -shift));
    if (shift >= 0) {
        power *= value.get_num();
        division.scaledNumerator = std::move(power);
        division.divisor = value.get_den();
    } else {
        division.divisor = std::move(power);
        if (value.get_den() != 1) {
            division.divisor *= value.get_den();
        }
    }
    return division;
}

} // namespace

ScaledValue ScaleByPowerOfTen(const mpq_class& value, std::int64_t shift) {
    ScaledDivision division = DivisionFor(value, shift);
    ScaledValue scaled;
    // Truncation is the floor of the magnitude.
    mpz_tdiv_qr(scaled.quotient.get_mpz_t(), scaled.remainder.get_mpz_t(),
                division.Numerator(value).get_mpz_t(), division.divisor.get_mpz_t());
    mpz_abs(scaled.quotient.get_mpz_t(), scaled.quotient.get_mpz_t());
    mpz_abs(scaled.remainder.get_mpz_t(), scaled.remainder.get_mpz_t());
    scaled.divisor = std::move(division.divisor);
    return scaled;
}

mpz_class ScaledQuotient(const mpq_class& value, std::int64_t shift) {
    const ScaledDivision division = DivisionFor(value, shift);
    mpz_class quotient;
    mpz_tdiv_q(quotient.get_mpz_t(), division.Numerator(value).get_mpz_t(),
               division.divisor.get_mpz_t());
    mpz_abs(quotient.get_mpz_t(), quotient.get_mpz_t());
    return quotient;
}

} // namespace radixel
