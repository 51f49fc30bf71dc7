#pragma once

#include "solution/explanation/explanation.h"
#include "solution/sheet/sheet.h"

namespace radixel::sheet {

// The worked solution of a conversion as the classroom writes it, by the route the bases take:
// the expanded form into base 10, the division ladder and the multiplication column out of it,
// the bit groups between two powers of two, and the answer. Every number on it comes from the
// explanation, exactly; long ladders, digit rows and sums keep their ends, so a number of a
// million digits gives a sheet of a few hundred cells.
Sheet BuildSheet(const Explanation& explanation);

} // namespace radixel::sheet
