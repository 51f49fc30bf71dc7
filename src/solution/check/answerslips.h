#pragma once

// The usual slips a wrong answer is told by: digits read in the wrong order, the last quotient
// left out, the last digit rounded up, the comma moved, a wrong group of bits, a digit the base
// does not have. Internal to the answer check.

#include "solution/check/answercheck.h"
#include "solution/check/answercontext.h"

#include <cstdint>
#include <optional>
#include <string>

namespace radixel::check::detail {

// The answer's digits as one run and the place of its first: the same digits with the comma
// elsewhere are a shifted value.
struct Stream {
    std::string digits;
    std::int64_t top = 0; // the place of the first digit
};
Stream StreamOf(const std::string& integer, const std::string& fraction);

// The ladder's slips in the integer part: the remainders reversed, the last quotient left out.
std::optional<AnswerVerdict> LadderIntegerSlip(const CheckContext& c);

// The column's slips in the fraction: the last digit rounded up, the rows read bottom up.
std::optional<AnswerVerdict> LadderFractionSlip(const CheckContext& c);

// The right digits with the comma elsewhere: a misplaced comma, or one place too many or few.
std::optional<AnswerVerdict> Shifted(const CheckContext& c);

// A group of bits written as the wrong digit, at this place of the answer.
AnswerVerdict WrongGroup(const CheckContext& c, bool fraction, std::size_t index, char given);

// A digit the target base does not have.
AnswerVerdict ForeignDigit(const CheckContext& c);

} // namespace radixel::check::detail
