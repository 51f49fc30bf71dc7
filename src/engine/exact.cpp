#include "engine/exact.h"

#include <cstring>
#include <utility>

namespace radixel {

mpz_class Power(unsigned long base, unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), base, exponent);
    return power;
}

mpz_class CountAsMpz(std::uint64_t count) {
    mpz_class value;
    // One word of the host's byte order, most significant first.
    mpz_import(value.get_mpz_t(), 1, 1, sizeof count, 0, 0, &count);
    return value;
}

mpq_class SignedPower(unsigned long base, std::int64_t exponent) {
    return exponent >= 0 ? mpq_class(Power(base, static_cast<unsigned long>(exponent)))
                         : mpq_class(1, Power(base, static_cast<unsigned long>(-exponent)));
}

void AppendIntegerDigits(std::string& text, const mpz_class& integer, Base base) {
    const std::size_t start = text.size();
    // Room for the digits (sizeinbase may be one too many), a sign and GMP's terminating zero.
    text.resize(start + mpz_sizeinbase(integer.get_mpz_t(), base) + 2);
    // A negative base asks GMP for upper-case letters.
    mpz_get_str(text.data() + start, -static_cast<int>(base), integer.get_mpz_t());
    text.resize(start + std::strlen(text.data() + start));
}

ScaledValue ScaleByPowerOfTen(const mpq_class& value, std::int64_t shift) {
    ScaledValue scaled;
    mpz_class power = Power(10, static_cast<unsigned long>(shift >= 0 ? shift : -shift));
    // The long operand is read in place: copying a number of a million digits costs as much as
    // the division that follows it. Truncation is the floor of the magnitude.
    if (shift >= 0) {
        power *= value.get_num();
        scaled.divisor = value.get_den();
        mpz_tdiv_qr(scaled.quotient.get_mpz_t(), scaled.remainder.get_mpz_t(), power.get_mpz_t(),
                    scaled.divisor.get_mpz_t());
    } else {
        scaled.divisor = std::move(power);
        if (value.get_den() != 1) {
            scaled.divisor *= value.get_den();
        }
        mpz_tdiv_qr(scaled.quotient.get_mpz_t(), scaled.remainder.get_mpz_t(),
                    value.get_num_mpz_t(), scaled.divisor.get_mpz_t());
    }
    mpz_abs(scaled.quotient.get_mpz_t(), scaled.quotient.get_mpz_t());
    mpz_abs(scaled.remainder.get_mpz_t(), scaled.remainder.get_mpz_t());
    return scaled;
}

} // namespace radixel
