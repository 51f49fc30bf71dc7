#pragma once

#include "engine/radix.h"

#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The kinds of task a set of variants is made of, in the school's words: an integer out of base
// 10 or into it, a fraction that ends or one with a period, a pair of powers of two by groups,
// two other bases through 10, and tasks like a given conversion.
namespace radixel::variants {

// What a kind asks for of the number's fraction.
enum class Shape {
    Integer,  // no fraction
    Ending,   // a fraction that ends in the new base within the six digits the writer gives
    Periodic, // a fraction with a period in the new base, its answer the period in parentheses
    Like,     // the integer and fraction digits and the fraction's form of an example
};

// A kind as it is asked for: by its bases and shape, and for Like the example's digits.
struct KindRequest {
    Base from = kDecimalBase;
    Base to = 2;
    Shape shape = Shape::Integer;
    std::string example; // for Like only: the number in base `from`, "," before its fraction

    bool operator==(const KindRequest&) const = default;
};

// A message in Russian, a phrase without its full stop, for whatever cannot be made.
struct VariantError {
    std::string message;
};

// "10-2", "2-10", "10-2:fraction", "10-2:period", "2-16", "7-3", and "10-2:25,375" for tasks like
// 25,375 from base 10 to base 2.
std::variant<KindRequest, VariantError> ParseKind(std::string_view name);
// The name ParseKind reads back.
std::string KindName(const KindRequest& kind);
// The kind in the school's words: "10 → 2, целое число", "2 → 16, группами".
std::string KindTitle(const KindRequest& kind);

// The kinds a teacher is offered by default, in the order a test goes.
std::vector<KindRequest> StandardKinds();

// Whether the route between the bases regroups bits, goes through base 10 or works directly.
bool ByGroups(Base from, Base to);
bool ThroughTen(Base from, Base to);

// The numbers a kind draws from: an integer part within a range whose numbers have the same
// count of digits in every base the solution writes them in, plus, for a fraction, one of the
// numerators over from^fractionDigits whose fraction has the same form in the new base (digits
// before the period and the period's length), so that every task of the kind takes the same
// steps.
struct NumberPool {
    KindRequest kind;
    mpz_class integerLow;
    mpz_class integerHigh;
    unsigned fractionDigits = 0;
    std::uint64_t prePeriod = 0;
    std::uint64_t period = 0;
    // Every numerator of that form, when there are few enough to list; empty when numerators are
    // drawn and tried one at a time.
    std::vector<mpz_class> numerators;

    mpz_class IntegerCount() const { return integerHigh - integerLow + 1; }
    bool HasFraction() const { return fractionDigits != 0; }
};

std::variant<NumberPool, VariantError> ResolveKind(const KindRequest& kind);

// Whether a numerator over from^digits is a fraction of the pool's form: its last digit is not
// 0 and its form in the new base is the pool's.
bool FractionFits(const NumberPool& pool, const mpz_class& numerator);

} // namespace radixel::variants
