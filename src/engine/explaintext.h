#pragma once

// An explanation in Russian words: the steps the "Решение" window and --steps show, the exact
// value --exact prints and the one line of the result field's tooltip.

#include "engine/explanation.h"
#include "engine/text.h"

#include <vector>

namespace radixel {

// The steps as lines of text, none of them empty.
std::vector<Text> StepLines(const Explanation& explanation);
// The same lines, each ended by "\n".
Text StepsText(const Explanation& explanation);

// The exact value in the target base, a repeating period in parentheses: "0,0(0011)". Digit runs
// too long to show are cut short with "…" and their lengths follow.
Text ExactText(const Explanation& explanation);

// One line for a tooltip: the exact value and whether the result is exact, cut off or rounded,
// with the period where there is one.
Text SummaryLine(const Explanation& explanation);

} // namespace radixel
