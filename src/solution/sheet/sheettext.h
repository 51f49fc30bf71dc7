#pragma once

#include "solution/sheet/sheet.h"

#include <string>

namespace radixel::sheet {

// The sheet as monospace UTF-8 text, each line ended by "\n" and none of them empty: grids with
// box-drawing rules, powers and bases in Unicode superscript and subscript digits, arrows as
// brackets in the right margin that point into the row they lead to.
std::string RenderText(const Sheet& sheet);

// A line of runs as the sheet's text writes it: powers and bases in Unicode superscript and
// subscript digits.
std::string RunsText(const Runs& runs);

} // namespace radixel::sheet
