#pragma once

// A right answer and what it wrote otherwise than the Convert command: more digits, zeros,
// lower-case letters, a period, a rounding. Internal to the answer check.

#include "solution/check/answercheck.h"
#include "solution/check/answercontext.h"

#include <gmpxx.h>
#include <optional>
#include <vector>

namespace radixel::check::detail {

// "Верно." with these notes and those the answer's own writing adds.
AnswerVerdict RightWith(const CheckContext& c, std::vector<RightNote> notes);

// Base 10: right when the answer is the value rounded half up to its significant digits.
std::optional<AnswerVerdict> RoundedRight(const CheckContext& c);

// The value the answer writes, its power of ten included, without the sign.
mpq_class AnswerValue(const CheckContext& c);

} // namespace radixel::check::detail
