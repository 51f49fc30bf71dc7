#pragma once

#include "solution/explanation/explanation.h"
#include "solution/sheet/sheet.h"

#include <cstddef>
#include <optional>

namespace radixel::sheet {

// Steps of the solution to mark, by what they are in the explanation: divisions of the ladder by
// their index (division i gives the digit of place i; the last one is the last quotient), rows of
// the multiplication column (row k gives the fraction's digit k, from 0), groups of bits (a digit
// of the result between powers of two, or, into base 2, the source digit whose group it is) and
// terms of the expanded form (the source digits, integer then fraction, from 0). first..last
// inclusive.
struct StepMark {
    enum class Kind { Division, Multiplication, Group, Term };
    Kind kind = Kind::Division;
    bool fraction = false; // for groups: the fraction's rather than the integer's
    std::size_t first = 0;
    std::size_t last = 0;

    bool Covers(Kind k, std::size_t index, bool inFraction = false) const {
        return kind == k && fraction == inFraction && index >= first && index <= last;
    }
};

// Whether the bases take the bit groups, and so a result digit is read off a group of bits.
bool UsesBitGroups(const Explanation& explanation);

// The worked solution of a conversion as the classroom writes it: the task in the school's words
// and the plan of its route (a block titled «Задача»), the steps by the route the bases take (the
// expanded form into base 10, the division ladder and the multiplication column out of it, the
// bit groups between two powers of two), the answer, and the check (the answer taken back into
// base 10 and set beside the source). Every number on it comes from the explanation, exactly,
// with the "," the fields type; long ladders, digit rows and sums keep their ends, so a number
// of a million digits gives a sheet of a few hundred cells.
Sheet BuildSheet(const Explanation& explanation);
// The same with the cells of the marked steps marked.
Sheet BuildSheet(const Explanation& explanation, const std::optional<StepMark>& mark);

} // namespace radixel::sheet
