#pragma once

#include "engine/convertcommand.h"
#include "engine/text.h"
#include "solution/explanation/explanation.h"
#include "solution/sheet/sheetbuilder.h"

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

// A student's own answer to a conversion checked against the exact conversion: right (with what
// was written differently from the Convert command's result), or the first wrong digit, the step
// of the worked solution that gives it and the usual slip it looks like. Everything is compared
// with the exact value and the explanation's steps, never with displayed text read back.
namespace radixel {

enum class VerdictKind {
    Right,
    Wrong,
    NotANumber, // the answer is no number of any base: a letter beyond F, two commas, a blank
    Empty,      // nothing to check
};

// What a right answer wrote otherwise than the Convert command.
enum class RightNote {
    MoreDigits, // more fraction digits than the result, all of them right
    Period,     // the exact value with its period in parentheses
    LowerCase,  // letter digits in lower case
    Zeros,      // zeros leading the integer part or ending the fraction
    Rounded,    // base 10: the value rounded to fewer significant digits
};

// The usual slips, in the classroom's words.
enum class Slip {
    None,
    ReversedDigits,      // remainders read from the first to the last
    LastQuotientMissing, // the ladder's last quotient, the top digit, left out
    RoundedUp,           // the fraction's last kept digit rounded up instead of cut
    FractionBottomUp,    // the column's digits read from the bottom up
    DigitNotInBase,      // a digit the target base does not have
    MisplacedComma,      // the right digits, the comma elsewhere
    WrongGroupDigit,     // a group of bits replaced by the wrong digit
    OffByOnePlace,       // the value times or over the base
    Sign,                // a minus too many or missing
};

// A digit of the answer by its place in the student's reading: the part and its position from
// the left, from 0.
struct DigitPlace {
    bool fraction = false;
    std::size_t index = 0;
};

struct AnswerVerdict {
    VerdictKind kind = VerdictKind::Empty;
    std::vector<RightNote> notes;
    int roundedTo = 0; // significant digits of a Rounded note
    Slip slip = Slip::None;
    std::optional<DigitPlace> firstWrong;
    std::optional<sheet::StepMark> mark;
    // The sentences that say it, the first one the verdict itself ("Верно." or "Неверно: …").
    std::vector<Text> lines;
    Text rightAnswer; // the Convert command's result, for a wrong answer

    bool Has(RightNote note) const;
};

// The verdict in one line, its sentences joined by blanks.
Text VerdictLine(const AnswerVerdict& verdict);

// Checks the answer against a conversion the Convert command has made and its explanation.
AnswerVerdict CheckAnswer(const Explanation& explanation, TextView answer);

// The same from the request: the conversion and its explanation are made first; a request the
// Convert command rejects gets its rejection.
struct CheckedAnswer {
    Conversion conversion;
    Explanation explanation;
    AnswerVerdict verdict;
};
std::variant<CheckedAnswer, Rejection> CheckAnswer(const ConvertRequest& request, TextView answer);

} // namespace radixel
