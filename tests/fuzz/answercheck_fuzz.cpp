// The answer check. Input: five lines, the decimal separator (see fuzzsupport.h), the old base,
// the new base, the number and the student's answer (UTF-8, the rest of the input).
//
// Properties: a request the Convert command rejects gets that very rejection; otherwise the
// command's own result is right, and every answer gets a verdict in words: empty only for blank
// text, a wrong one with the right answer, its first wrong digit within the answer and a step
// the sheet can mark; a right answer without a period stands for a value from the result's up to
// the exact one (base 10 aside, where a rounding is right too), one with a period for the exact
// value.

#include "engine/convertcommand.h"
#include "engine/radix.h"
#include "fuzzsupport.h"
#include "solution/check/answercheck.h"
#include "solution/sheet/sheetbuilder.h"

#include <algorithm>

namespace radixel::fuzz {
namespace {

bool Blank(TextView text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00A0';
    });
}

// The answer's digits as the writer's digit text: separators as ",", without blanks around it.
Text AsDigits(TextView answer, char16_t separator) {
    Text digits;
    for (const char16_t c : answer) {
        if (c == u'.' || c == separator) {
            digits.push_back(u',');
        } else if (DigitValue(c) >= 0 || c == u',') {
            digits.push_back(c);
        }
    }
    return digits;
}

void CheckRight(const Explanation& e, const AnswerVerdict& verdict, TextView answer,
                const std::string& source) {
    if (e.newBase == kDecimalBase || verdict.Has(RightNote::Period) ||
        answer.find(u'(') != TextView::npos) {
        return;
    }
    const mpq_class value = ConvertToDec(AsDigits(answer, e.decimalSeparator), e.newBase);
    const mpq_class result = ConvertToDec(e.result, e.newBase);
    const mpq_class exact = abs(e.value);
    Check(value >= result && value <= exact,
          "a right answer stands for a value from the result's up to the exact one",
          {source, "value " + Show(value), "result " + Show(result), "exact " + Show(exact)});
}

void CheckVerdict(const Explanation& e, const AnswerVerdict& verdict, TextView answer,
                  const std::string& source) {
    Check(!verdict.lines.empty(), "every answer gets a verdict in words", {source});
    Check((verdict.kind == VerdictKind::Empty) == Blank(answer), "only blank text goes unchecked",
          {source});
    switch (verdict.kind) {
    case VerdictKind::Right:
        CheckRight(e, verdict, answer, source);
        break;
    case VerdictKind::Wrong:
    case VerdictKind::NotANumber:
        Check(verdict.rightAnswer == e.result, "a wrong answer is told the right one", {source});
        break;
    case VerdictKind::Empty:
        break;
    }
    if (verdict.firstWrong) {
        Check(verdict.firstWrong->index < answer.size() + e.result.size() + 8,
              "the first wrong digit stands within reach of the answer", {source});
    }
    if (verdict.mark) {
        Check(verdict.mark->first <= verdict.mark->last, "a marked step is a range", {source});
        Check(!sheet::BuildSheet(e, verdict.mark).blocks.empty(), "the sheet marks the step",
              {source});
    }
}

} // namespace
} // namespace radixel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radixel;
    using namespace radixel::fuzz;
    const auto lines = SplitLines(AsChars(data, size), 5);
    const Text oldBase = FromUtf8(lines[1]);
    const Text newBase = FromUtf8(lines[2]);
    const Text number = FromUtf8(lines[3]);
    const Text answer = FromUtf8(lines[4]);
    const ConvertRequest request{oldBase, newBase, number, SeparatorFrom(lines[0])};
    const std::string source = "fields " + Show(oldBase) + " " + Show(newBase) + " " +
                               Show(number) + ", answer " + Show(answer);
    const ConvertOutcome outcome = RunConvert(request);
    const auto checked = CheckAnswer(request, answer);
    if (const auto* rejection = std::get_if<Rejection>(&outcome)) {
        const auto* same = std::get_if<Rejection>(&checked);
        Check(same != nullptr && same->kind == rejection->kind &&
                  same->message == rejection->message && same->field == rejection->field,
              "a rejected request gets the command's rejection", {source});
        return 0;
    }
    const auto* done = std::get_if<CheckedAnswer>(&checked);
    Check(done != nullptr, "a converted request gets a verdict", {source});
    Check(CheckAnswer(done->explanation, done->conversion.result).kind == VerdictKind::Right,
          "the command's own result is right", {source, Show(done->conversion.result)});
    CheckVerdict(done->explanation, done->verdict, answer, source);
    return 0;
}
