#pragma once

#include "solution/sheet/sheet.h"

#include <string>

namespace radixel::sheet {

// The sheet as a screen reader reads it, in words and a step a line: each division of a ladder
// as «25 делим на 2: частное 12, остаток 1», each multiplication of a column as «0,375
// умножаем на 2, получаем 0,75: цифра 0», every other row of a grid its texts in order, powers
// and bases said in words; no rule, arrow or box-drawing character. UTF-8, each line ended by
// "\n".
std::string SpokenText(const Sheet& sheet);

} // namespace radixel::sheet
