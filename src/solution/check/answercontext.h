#pragma once

// The answer set beside the conversion it answers, and the pieces every wrong verdict is built
// of: the verdict itself, the right answer after it, the wrong digit pointed at its step.
// Internal to the answer check.

#include "solution/check/answercheck.h"
#include "solution/check/answerstep.h"
#include "solution/check/answertext.h"
#include "solution/check/answertruth.h"
#include "solution/explanation/explanation.h"

#include <string>

namespace radixel::check::detail {

// What a digit of the answer is checked against: the exact value and the steps.
struct CheckContext {
    CheckContext(const Explanation& explanation, const ParsedAnswer& answer);

    const Explanation& e;
    const ParsedAnswer& parsed;
    Route route;
    Truth truth;
    std::string integer;  // the answer's integer digits without leading zeros
    std::string fraction; // its fraction digits without trailing zeros
};

// Whether the result is a decimal one written with a power of ten ("1E15"), as its rounding
// tells: a result in base 16 may have the digit E.
bool ResultScientific(const Explanation& explanation);

// "Неверно: …" with the slip, and the right answer kept for the caller.
AnswerVerdict Wrong(const CheckContext& c, Slip slip, const Text& why);

// The sentence with the right answer, last of a wrong verdict.
void AddRightAnswer(const CheckContext& c, AnswerVerdict& verdict);

// Adds the first wrong digit, the step that gives the right one and the sentence about it.
void PointAt(const CheckContext& c, AnswerVerdict& verdict, DigitPlace place);

} // namespace radixel::check::detail
