#pragma once

// An explanation's exact value in words: what --exact prints and the answer of the worked
// solution shows, and the one line of the result field's tooltip.

#include "engine/text.h"
#include "solution/explanation/explanation.h"

namespace radixel {

// The exact value in the target base, a repeating period in parentheses: "0,0(0011)". Digit runs
// too long to show are cut short with "…" and their lengths follow.
Text ExactText(const Explanation& explanation);
// The same in its two pieces: the digits, written with this separator, and the notes on the
// lengths of the runs cut short as they follow the digits (" — в целой части 300 цифр, период
// из 12 цифр"), empty when nothing is cut.
Text ExactDigits(const Explanation& explanation, char16_t separator);
Text ExactNotes(const Explanation& explanation);

// One line for a tooltip: the exact value and whether the result is exact, cut off or rounded,
// with the period where there is one.
Text SummaryLine(const Explanation& explanation);

} // namespace radixel
