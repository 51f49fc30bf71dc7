#pragma once

// The exact value's digits in the target base, as far as an answer needs them, and where an
// answer's digits first part from them. Internal to the answer check.

#include "solution/explanation/explanation.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace radixel::check::detail {

// The exact value's digits in the target base, as far as the answer needs them.
struct Truth {
    bool negative = false;
    std::string integer;  // without leading zeros; empty for 0
    std::string fraction; // the exact digits, as many as asked for
    std::string cut;      // the Convert command's fraction digits
};

// The truth with this many exact fraction digits.
Truth TruthOf(const Explanation& e, std::size_t fractionDigits);

// The first place the answer's digits and the truth's differ, or the shorter one's end.
std::size_t FirstDifference(std::string_view answer, std::string_view truth);

} // namespace radixel::check::detail
