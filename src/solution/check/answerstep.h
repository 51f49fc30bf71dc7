#pragma once

// The step of the worked solution that gives a digit of the result, and the sentence that says
// so: a division or a multiplication of the ladder, a group of bits, a term of the expanded
// form. Internal to the answer check.

#include "solution/check/answertruth.h"
#include "solution/explanation/explanation.h"
#include "solution/sheet/sheetbuilder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace radixel::check::detail {

// Which route the sheet takes, and so what a digit of the result is read off.
enum class Route { Ladder, BitGroups, Expanded, None };
Route RouteOf(const Explanation& e);

// The bits a digit of the base takes.
unsigned BitsOf(Base base);

// The bits of a group, from its highest.
std::string Bits(int value, unsigned width);

// The expanded form's term that settles the digit of decimal place q: after it, the partial sums
// of the terms, from the top place down, agree with the value in every place from q up.
std::optional<std::size_t> SettlingTerm(const Explanation& e, std::int64_t q);

// The step that gives the right digit at this place of the truth, when the sheet shows one.
std::optional<sheet::StepMark> StepOf(const Explanation& e, const Truth& truth, Route route,
                                      bool fraction, std::size_t index);

// The sentence about the step marked for the digit at this place of the truth.
Text StepText(const Explanation& e, const Truth& truth, const sheet::StepMark& mark, bool fraction,
              std::size_t index);

} // namespace radixel::check::detail
