#pragma once

#include "solution/sheet/sheet.h"

#include <string>

namespace radixel::sheet {

// The sheet as monospace UTF-8 text, each line ended by "\n" and none of them empty: grids with
// box-drawing rules, powers and bases in Unicode superscript and subscript digits, arrows along
// the routes their grid gives them (sheetgrid.h), in lanes of the margins around it, each head
// beside the text it points at.
std::string RenderText(const Sheet& sheet);

// A line of runs as the sheet's text writes it: powers and bases in Unicode superscript and
// subscript digits.
std::string RunsText(const Runs& runs);

} // namespace radixel::sheet
