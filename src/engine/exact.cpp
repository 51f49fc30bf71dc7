#include "engine/exact.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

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

// What floor(|num / den| * base^shift) divides, and by what: the numerator times the power and the
// denominator, or the numerator and the denominator times the power. The long numerator is read
// in place: copying a number of a million digits costs as much as the division after it.
struct ScaledDivision {
    // 0 when the numerator is divided as it stands; a numerator of 0 is 0 either way.
    mpz_class scaledNumerator;
    mpz_class divisor;
    const mpz_class& Numerator(const mpz_class& num) const {
        return scaledNumerator == 0 ? num : scaledNumerator;
    }
};

ScaledDivision DivisionFor(const mpz_class& num, const mpz_class& den, std::int64_t shift,
                           unsigned long base) {
    ScaledDivision division;
    mpz_class power = Power(base, static_cast<std::uint64_t>(shift >= 0 ? shift : -shift));
    if (shift >= 0) {
        power *= num;
        division.scaledNumerator = std::move(power);
        division.divisor = den;
    } else {
        division.divisor = std::move(power);
        if (den != 1) {
            division.divisor *= den;
        }
    }
    return division;
}

// Bits kept of every operand of the floating quotient. Each truncation to them loses less than
// 2^-(kFloatBits - 1) of the value, so a few dozen leave the quotient within 2^-240 of its own
// size, and the digits wanted need at most about 140 bits of it.
constexpr std::size_t kFloatBits = 256;

// A positive number mantissa * 2^exponent, at most kFloatBits bits of it kept. Truncation only
// ever makes it smaller: the number it stands for lies in [value, value / (1 - truncations *
// 2^-(kFloatBits - 1))).
struct ShortFloat {
    mpz_class mantissa;
    std::int64_t exponent = 0;
    int truncations = 0;

    void Truncate() {
        const std::size_t bits = mpz_sizeinbase(mantissa.get_mpz_t(), 2);
        if (bits <= kFloatBits) {
            return;
        }
        const std::size_t dropped = bits - kFloatBits;
        mpz_fdiv_q_2exp(mantissa.get_mpz_t(), mantissa.get_mpz_t(),
                        static_cast<mp_bitcnt_t>(dropped));
        exponent += static_cast<std::int64_t>(dropped);
        ++truncations;
    }

    void MultiplyBy(const ShortFloat& other) {
        mantissa *= other.mantissa;
        exponent += other.exponent;
        truncations += other.truncations;
        Truncate();
    }
};

// The leading bits of |integer|, read in place: only the top limbs are shifted out.
ShortFloat LeadingBits(const mpz_class& integer) {
    ShortFloat leading;
    const std::size_t bits = mpz_sizeinbase(integer.get_mpz_t(), 2);
    const std::size_t dropped = bits > kFloatBits ? bits - kFloatBits : 0;
    // Towards zero, so that the magnitude is truncated whatever the sign.
    mpz_tdiv_q_2exp(leading.mantissa.get_mpz_t(), integer.get_mpz_t(),
                    static_cast<mp_bitcnt_t>(dropped));
    mpz_abs(leading.mantissa.get_mpz_t(), leading.mantissa.get_mpz_t());
    leading.exponent = static_cast<std::int64_t>(dropped);
    leading.truncations = dropped > 0 ? 1 : 0;
    return leading;
}

// base^exponent: the base's factors of two go into the exponent, its odd part is raised by
// squaring, truncated after each step.
ShortFloat BasePower(unsigned long base, std::uint64_t exponent) {
    const auto twos = static_cast<std::uint64_t>(std::countr_zero(base));
    ShortFloat power;
    power.mantissa = 1;
    power.exponent = static_cast<std::int64_t>(twos * exponent);
    ShortFloat square;
    square.mantissa = base >> twos;
    for (std::uint64_t rest = exponent; rest != 0; rest >>= 1) {
        if ((rest & 1) != 0) {
            power.MultiplyBy(square);
        }
        if (rest > 1) {
            square.MultiplyBy(square);
        }
    }
    return power;
}

std::optional<mpz_class> ApproximateQuotient(const mpz_class& num, const mpz_class& den,
                                             std::int64_t shift, unsigned long base) {
    if (sgn(num) == 0) {
        return std::nullopt;
    }
    ShortFloat top = LeadingBits(num);
    ShortFloat bottom = LeadingBits(den);
    const ShortFloat power =
        BasePower(base, static_cast<std::uint64_t>(shift >= 0 ? shift : -shift));
    (shift >= 0 ? top : bottom).MultiplyBy(power);

    // The quotient in fixed point with kFloatBits fraction bits. floor(floor(a / 2^k) / b) is
    // floor(a / (2^k b)), so a right shift before the division loses nothing more.
    constexpr mp_bitcnt_t fractionBits = kFloatBits;
    const std::int64_t scale =
        top.exponent - bottom.exponent + static_cast<std::int64_t>(fractionBits);
    mpz_class fixed = top.mantissa;
    if (scale >= 0) {
        mpz_mul_2exp(fixed.get_mpz_t(), fixed.get_mpz_t(), static_cast<mp_bitcnt_t>(scale));
    } else {
        mpz_fdiv_q_2exp(fixed.get_mpz_t(), fixed.get_mpz_t(), static_cast<mp_bitcnt_t>(-scale));
    }
    mpz_fdiv_q(fixed.get_mpz_t(), fixed.get_mpz_t(), bottom.mantissa.get_mpz_t());

    // Each truncation moved the quotient by less than 2^-(kFloatBits - 1) of itself, the top's
    // down and the bottom's up (twice that bound covers 1 / (1 - e) for e that small), and the
    // division's floor by less than one unit.
    const int truncations = top.truncations + bottom.truncations;
    mpz_class error = fixed * (2 * truncations + 2);
    mpz_fdiv_q_2exp(error.get_mpz_t(), error.get_mpz_t(), mp_bitcnt_t{kFloatBits - 1});
    error += 2;
    const mpz_class low = fixed - error;
    const mpz_class high = fixed + error;
    if (sgn(low) <= 0) {
        return std::nullopt;
    }
    // Decided when the whole interval lies strictly between two integers.
    mpz_class lowFloor;
    mpz_class highFloor;
    mpz_fdiv_q_2exp(lowFloor.get_mpz_t(), low.get_mpz_t(), fractionBits);
    mpz_fdiv_q_2exp(highFloor.get_mpz_t(), high.get_mpz_t(), fractionBits);
    const bool lowOnAnInteger = mpz_scan1(low.get_mpz_t(), 0) >= fractionBits;
    if (lowFloor != highFloor || lowOnAnInteger) {
        return std::nullopt;
    }
    return lowFloor;
}

bool LongForExactDivision(const mpz_class& num, const mpz_class& den, std::int64_t shift,
                          unsigned long base) {
    // Below a thousand bits or so the exact division costs no more than the short one.
    constexpr std::size_t kLongBits = 1024;
    const auto powerBits = static_cast<std::size_t>(shift >= 0 ? shift : -shift) *
                           static_cast<std::size_t>(std::bit_width(base));
    return mpz_sizeinbase(num.get_mpz_t(), 2) + mpz_sizeinbase(den.get_mpz_t(), 2) + powerBits >
           kLongBits;
}

} // namespace

ScaledValue ScaleByPowerOfTen(const mpq_class& value, std::int64_t shift) {
    ScaledDivision division = DivisionFor(value.get_num(), value.get_den(), shift, 10);
    ScaledValue scaled;
    // Truncation is the floor of the magnitude.
    mpz_tdiv_qr(scaled.quotient.get_mpz_t(), scaled.remainder.get_mpz_t(),
                division.Numerator(value.get_num()).get_mpz_t(), division.divisor.get_mpz_t());
    mpz_abs(scaled.quotient.get_mpz_t(), scaled.quotient.get_mpz_t());
    mpz_abs(scaled.remainder.get_mpz_t(), scaled.remainder.get_mpz_t());
    scaled.divisor = std::move(division.divisor);
    return scaled;
}

mpz_class LastDecimalDigits(const mpz_class& integer, unsigned exponent) {
    // 5^27 is the largest power of five below 2^64.
    constexpr unsigned kFivesInAWord = 27;
    mpz_class digits;
    if (exponent > kFivesInAWord || sizeof(unsigned long) < sizeof(std::uint64_t) ||
        mpz_size(integer.get_mpz_t()) < 4) {
        mpz_tdiv_r(digits.get_mpz_t(), integer.get_mpz_t(), Power(10, exponent).get_mpz_t());
        mpz_abs(digits.get_mpz_t(), digits.get_mpz_t());
        return digits;
    }
    // The remainder r by 10^e from r = fives (mod 5^e) and r = twos (mod 2^e): r = fives +
    // 5^e·t with t = (twos - fives)·(5^e)^-1 mod 2^e.
    const mpz_class fivePower = Power(5, exponent);
    const mpz_class twoPower = Power(2, exponent);
    const mpz_class fives = mpz_tdiv_ui(integer.get_mpz_t(), fivePower.get_ui());
    mpz_class twos;
    mpz_tdiv_r_2exp(twos.get_mpz_t(), integer.get_mpz_t(), exponent);
    mpz_abs(twos.get_mpz_t(), twos.get_mpz_t());
    mpz_class inverse;
    mpz_invert(inverse.get_mpz_t(), fivePower.get_mpz_t(), twoPower.get_mpz_t());
    mpz_class t = (twos - fives) * inverse;
    mpz_fdiv_r_2exp(t.get_mpz_t(), t.get_mpz_t(), exponent);
    digits = fives + fivePower * t;
    return digits;
}

mpz_class ScaledQuotient(const mpq_class& value, std::int64_t shift) {
    return ScaledQuotientIn(value.get_num(), value.get_den(), shift, 10);
}

mpz_class ScaledQuotientIn(const mpz_class& num, const mpz_class& den, std::int64_t shift,
                           unsigned long base) {
    if (LongForExactDivision(num, den, shift, base)) {
        if (std::optional<mpz_class> quotient = ApproximateQuotient(num, den, shift, base)) {
            return std::move(*quotient);
        }
    }
    const ScaledDivision division = DivisionFor(num, den, shift, base);
    mpz_class quotient;
    mpz_tdiv_q(quotient.get_mpz_t(), division.Numerator(num).get_mpz_t(),
               division.divisor.get_mpz_t());
    mpz_abs(quotient.get_mpz_t(), quotient.get_mpz_t());
    return quotient;
}

std::optional<mpz_class> ApproximateScaledQuotient(const mpq_class& value, std::int64_t shift) {
    return ApproximateQuotient(value.get_num(), value.get_den(), shift, 10);
}

bool LongForExactQuotient(const mpq_class& value, std::int64_t shift) {
    return LongForExactDivision(value.get_num(), value.get_den(), shift, 10);
}

namespace {

struct PrimeFactor {
    unsigned long prime = 0;
    unsigned long multiplicity = 0;
};

std::vector<PrimeFactor> PrimeFactors(unsigned long n) {
    std::vector<PrimeFactor> factors;
    for (unsigned long prime = 2; prime * prime <= n; ++prime) {
        PrimeFactor factor{prime, 0};
        for (; n % prime == 0; n /= prime) {
            ++factor.multiplicity;
        }
        if (factor.multiplicity > 0) {
            factors.push_back(factor);
        }
    }
    if (n > 1) {
        factors.push_back({n, 1});
    }
    return factors;
}

// Takes as many factors of the prime out of a non-zero integer as it has, at most limit, and
// says how many. A number without the factor costs one pass over its limbs.
unsigned long RemovePrime(mpz_class& integer, unsigned long prime, unsigned long limit) {
    if (limit == 0) {
        return 0;
    }
    if (prime == 2) {
        const unsigned long twos =
            std::min<unsigned long>(mpz_scan1(integer.get_mpz_t(), 0), limit);
        mpz_fdiv_q_2exp(integer.get_mpz_t(), integer.get_mpz_t(), twos);
        return twos;
    }
    if (mpz_divisible_ui_p(integer.get_mpz_t(), prime) == 0) {
        return 0;
    }
    mpz_class rest;
    const mpz_class primeValue(prime);
    const unsigned long found =
        mpz_remove(rest.get_mpz_t(), integer.get_mpz_t(), primeValue.get_mpz_t());
    if (found > limit) {
        rest *= Power(prime, found - limit);
    }
    integer.swap(rest);
    return std::min(found, limit);
}

} // namespace

mpq_class OverBasePower(mpz_class numerator, unsigned long base, unsigned long exponent) {
    mpq_class value;
    if (sgn(numerator) == 0) {
        return value;
    }
    mpz_class denominator = 1;
    unsigned long twos = 0;
    for (const PrimeFactor& factor : PrimeFactors(base)) {
        const unsigned long inDenominator = factor.multiplicity * exponent;
        const unsigned long left =
            inDenominator - RemovePrime(numerator, factor.prime, inDenominator);
        if (factor.prime == 2) {
            twos = left;
        } else if (left > 0) {
            denominator *= Power(factor.prime, left);
        }
    }
    mpz_mul_2exp(denominator.get_mpz_t(), denominator.get_mpz_t(), twos);
    value.get_num().swap(numerator);
    value.get_den().swap(denominator);
    return value;
}

} // namespace radixel
