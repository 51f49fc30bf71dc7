#include "solution/explanation/period.h"

#include "engine/exact.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <map>

namespace radixel {

namespace {

// The primes of the bases 2 to 16.
constexpr std::array<unsigned long, 6> kSmallPrimes = {2, 3, 5, 7, 11, 13};

std::string DigitsOf(const mpz_class& n, Base base) {
    std::string digits;
    AppendIntegerDigits(digits, n, base);
    return digits;
}

unsigned long Multiplicity(unsigned long n, unsigned long p) {
    unsigned long count = 0;
    while (n % p == 0) {
        n /= p;
        ++count;
    }
    return count;
}

// A number as its prime factors and their exponents: the lcm of orders, each a small number times
// a power of a small prime, is the largest exponent of each prime, never a gcd of long numbers.
using Factored = std::map<unsigned long, std::uint64_t>;

void MultiplyBySmall(Factored& factors, unsigned long n) {
    for (unsigned long p = 2; p * p <= n; ++p) {
        for (; n % p == 0; n /= p) {
            ++factors[p];
        }
    }
    if (n > 1) {
        ++factors[n];
    }
}

void LcmWith(Factored& factors, const Factored& other) {
    for (const auto& [prime, exponent] : other) {
        factors[prime] = std::max(factors[prime], exponent);
    }
}

mpz_class ProductOf(const Factored& factors) {
    mpz_class product = 1;
    for (const auto& [prime, exponent] : factors) {
        product *= Power(prime, exponent);
    }
    return product;
}

// Takes every factor p out of n and says how many there were. What is left is most often a power
// of p alone, which its size in base p tells with one power; GMP's removal is for the rest.
std::uint64_t RemoveFactor(mpz_class& n, unsigned long p) {
    if (p == 2) {
        const std::uint64_t twos = mpz_scan1(n.get_mpz_t(), 0);
        mpz_fdiv_q_2exp(n.get_mpz_t(), n.get_mpz_t(), static_cast<mp_bitcnt_t>(twos));
        return twos;
    }
    if (mpz_divisible_ui_p(n.get_mpz_t(), p) == 0) {
        return 0;
    }
    // p^k has k + 1 digits in base p, and sizeinbase is exact or one too many.
    const std::size_t size = mpz_sizeinbase(n.get_mpz_t(), static_cast<int>(p));
    mpz_class power = Power(p, size - 1);
    std::uint64_t exponent = size - 1;
    if (power > n) {
        mpz_divexact_ui(power.get_mpz_t(), power.get_mpz_t(), p);
        --exponent;
    }
    if (power == n) {
        n = 1;
        return exponent;
    }
    return mpz_remove(n.get_mpz_t(), n.get_mpz_t(), mpz_class(p).get_mpz_t());
}

// The order of base modulo p^e for a small prime p that does not divide base, by lifting the
// order modulo p: each further power of p beyond the first that divides base^t - 1 multiplies
// the order by p (with the usual care for p = 2).
Factored OrderModPrimePower(Base base, unsigned long p, std::uint64_t e) {
    const auto lifted = [](unsigned long order, unsigned long prime, std::uint64_t exponent,
                           std::uint64_t known) {
        Factored factors;
        MultiplyBySmall(factors, order);
        if (exponent > known) {
            factors[prime] += exponent - known;
        }
        return factors;
    };
    if (p == 2) {
        if (e == 1) {
            return {};
        }
        if (base % 4 == 1) {
            return lifted(1, 2, e, Multiplicity(base - 1UL, 2));
        }
        return lifted(2, 2, e, Multiplicity(static_cast<unsigned long>(base) * base - 1, 2));
    }
    unsigned long order = 1;
    for (unsigned long x = base % p; x != 1; x = x * base % p) {
        ++order;
    }
    mpz_class power = Power(base, order) - 1;
    const auto s = mpz_remove(power.get_mpz_t(), power.get_mpz_t(), mpz_class(p).get_mpz_t());
    return lifted(order, p, e, s);
}

// The next count digits of remainder/den in the base; remainder becomes what is left.
std::string NextDigits(mpz_class& remainder, const mpz_class& den, Base base, std::uint64_t count) {
    std::string digits;
    digits.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        digits.push_back(DigitChar(NextFractionDigit(remainder, den, base)));
    }
    return digits;
}

// base^steps modulo den: multiplying a remainder by it skips that many digits. A power no longer
// than a few times the denominator is written out and reduced once: the squarings of a modular
// power, each as long as a denominator of a million digits, take a second.
mpz_class JumpFactor(Base base, std::uint64_t steps, const mpz_class& den) {
    const auto powerBits = steps * static_cast<std::uint64_t>(std::bit_width(unsigned{base}));
    if (powerBits <= 4 * mpz_sizeinbase(den.get_mpz_t(), 2) &&
        steps <= std::numeric_limits<unsigned long>::max()) {
        return Power(base, static_cast<unsigned long>(steps)) % den;
    }
    mpz_class jump;
    const mpz_class b = base;
    mpz_powm(jump.get_mpz_t(), b.get_mpz_t(), CountAsMpz(steps).get_mpz_t(), den.get_mpz_t());
    return jump;
}

DigitRun RunOf(std::string digits) {
    DigitRun run;
    run.length = CountAsMpz(digits.size());
    if (digits.size() <= kMaxExpansionShown) {
        run.head = std::move(digits);
    } else {
        run.head = digits.substr(0, kRunEnds);
        run.tail = digits.substr(digits.size() - kRunEnds);
    }
    return run;
}

// The digits of a non-negative integer in the base, by their ends when they are too many to show:
// a number of a million digits costs a short floating quotient and a remainder, not its
// conversion.
DigitRun IntegerRunOf(const mpz_class& integer, Base base) {
    const std::size_t estimate = mpz_sizeinbase(integer.get_mpz_t(), base);
    if (estimate <= kMaxExpansionShown + 1) {
        return RunOf(DigitsOf(integer, base));
    }
    // sizeinbase is exact or one too many: kRunEnds or kRunEnds + 1 leading digits are left.
    const auto dropped = static_cast<std::uint64_t>(estimate - kRunEnds - 1);
    const std::string leading =
        DigitsOf(ScaledQuotientIn(integer, 1, -static_cast<std::int64_t>(dropped), base), base);
    DigitRun run;
    run.length = CountAsMpz(leading.size() + dropped);
    run.head = leading.substr(0, kRunEnds);
    mpz_class trailing;
    mpz_tdiv_r(trailing.get_mpz_t(), integer.get_mpz_t(), Power(base, kRunEnds).get_mpz_t());
    run.tail = DigitsOf(trailing, base);
    run.tail.insert(0, kRunEnds - run.tail.size(), '0');
    return run;
}

} // namespace

bool DigitRun::Complete() const {
    return length == CountAsMpz(head.size());
}

Expansion ExpandValue(const mpq_class& value, Base base) {
    Expansion expansion;
    ValueParts parts = SplitValue(value);
    expansion.negative = parts.negative;
    const mpz_class& den = value.get_den();
    expansion.integer = IntegerRunOf(parts.integer, base);
    if (parts.remainder == 0) {
        return expansion;
    }
    expansion.hasFraction = true;
    mpz_class& remainder = parts.remainder;

    const std::uint64_t pre = PrePeriodLength(den, base);
    if (pre <= kMaxExpansionShown) {
        expansion.prePeriod = RunOf(NextDigits(remainder, den, base, pre));
    } else {
        // Only the ends are shown: jump to the last digits with a modular power.
        expansion.prePeriod.length = CountAsMpz(pre);
        mpz_class start = remainder;
        expansion.prePeriod.head = NextDigits(start, den, base, kRunEnds);
        start = remainder * JumpFactor(base, pre - kRunEnds, den) % den;
        expansion.prePeriod.tail = NextDigits(start, den, base, kRunEnds);
        remainder = remainder * JumpFactor(base, pre, den) % den;
    }

    const std::optional<mpz_class> period = PeriodLength(den, base);
    expansion.periodLengthKnown = period.has_value();
    expansion.period.length = period.value_or(0);
    if (period && *period <= CountAsMpz(kMaxPeriodShown)) {
        expansion.period.head = NextDigits(remainder, den, base, period->get_ui());
    } else {
        expansion.period.head = NextDigits(remainder, den, base, kRunEnds);
    }
    return expansion;
}

std::uint64_t PrePeriodLength(const mpz_class& denominator, Base base) {
    std::uint64_t longest = 0;
    for (const unsigned long p : kSmallPrimes) {
        const unsigned long inBase = Multiplicity(base, p);
        if (inBase == 0) {
            continue;
        }
        mpz_class rest = denominator;
        const std::uint64_t inDenominator = RemoveFactor(rest, p);
        longest = std::max<std::uint64_t>(longest, (inDenominator + inBase - 1) / inBase);
    }
    return longest;
}

std::optional<mpz_class> PeriodLength(const mpz_class& denominator, Base base) {
    mpz_class rest = denominator;
    for (const unsigned long p : kSmallPrimes) {
        if (base % p == 0) {
            RemoveFactor(rest, p);
        }
    }
    if (rest == 1) {
        return mpz_class(0);
    }
    Factored length;
    for (const unsigned long p : kSmallPrimes) {
        if (base % p == 0) {
            continue;
        }
        const std::uint64_t e = RemoveFactor(rest, p);
        if (e != 0) {
            LcmWith(length, OrderModPrimePower(base, p, e));
        }
    }
    if (rest == 1) {
        return ProductOf(length);
    }
    // A factor no base has: count the powers of base until one is 1 modulo it.
    mpz_class power = base % rest;
    std::size_t order = 1;
    while (power != 1 && order <= kMaxExpansionShown) {
        power = power * base % rest;
        ++order;
    }
    if (power != 1) {
        return std::nullopt;
    }
    Factored orderFactors;
    MultiplyBySmall(orderFactors, static_cast<unsigned long>(order));
    LcmWith(length, orderFactors);
    return ProductOf(length);
}

} // namespace radixel
