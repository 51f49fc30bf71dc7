#pragma once

// The words every sentence of a verdict is made of. Internal to the answer check.

#include "engine/text.h"
#include "solution/explanation/numbertext.h"

#include <cstddef>

namespace radixel::check::detail {

inline Text Digit(char c) {
    return Text(1, static_cast<char16_t>(c));
}

// "1-я", "2-й": the place, from 0, counted from 1 with the ending.
inline Text Ordinal(std::size_t index, TextView ending) {
    return Number(index + 1) + Text(ending);
}

} // namespace radixel::check::detail
