#pragma once

// A value written out in a base without an end: its integer digits, the fraction digits before
// the period and the period. The lengths come from the denominator's prime factors, so a
// period of millions of digits is measured without writing it.

#include "engine/radix.h"

#include <cstddef>
#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string>

namespace radixel {

// Periods longer than this are shown by their first digits and their length.
inline constexpr std::size_t kMaxPeriodShown = 64;
// Integer and pre-period digit runs longer than this are shown by their ends and their length.
inline constexpr std::size_t kMaxExpansionShown = 10'000;
// Digits kept at each end of a run that is too long to show.
inline constexpr std::size_t kRunEnds = 32;

// Digits of the target base, "0"-"9" and "A"-"F". A complete run holds every digit in head; a run
// too long to show keeps its first digits in head and, for runs that have an end, its last
// digits in tail.
struct DigitRun {
    std::string head;
    std::string tail;
    mpz_class length = 0;

    bool Complete() const;
};

// The value written out without an end: integer digits, the fraction digits before the period
// and the period, which is empty when the fraction ends.
struct Expansion {
    bool negative = false;
    DigitRun integer;
    DigitRun prePeriod;
    DigitRun period;
    bool hasFraction = false;
    // False only when the period is longer than kMaxExpansionShown and its length could not be
    // worked out from the denominator's prime factors.
    bool periodLengthKnown = true;

    bool Periodic() const { return hasFraction && (period.length != 0 || !periodLengthKnown); }
};

Expansion ExpandValue(const mpq_class& value, Base base);

// The length of the period of a fraction in lowest terms with this denominator, written in the
// base: the order of base modulo the denominator's part prime to it; 0 when the fraction ends.
// Nothing when the denominator has a prime factor above 13 and the period is longer than
// kMaxExpansionShown, so that its length is not worked out.
std::optional<mpz_class> PeriodLength(const mpz_class& denominator, Base base);

// The number of fraction digits before the period of a fraction with this denominator.
std::uint64_t PrePeriodLength(const mpz_class& denominator, Base base);

} // namespace radixel
