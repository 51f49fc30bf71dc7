/*
 * Checks a student's answer to a conversion and words the outcome. CheckAnswerLine cuts a line
 * into number and answer and passes them to CheckOneAnswer, which runs Check and turns a lack of
 * memory into an Unchecked outcome. Check leaves the comparison to CheckAnswer, then words its
 * rejection or verdict and adds the worked solution if asked to.
 */
#include "cli/answerlines.h"

#include "cli/options.h"
#include "cli/rejectiontext.h"
#include "engine/convertcommand.h"
#include "engine/decimal.h"
#include "solution/check/answercheck.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"

#include <algorithm>
#include <new>
#include <variant>

namespace radixel::cli {

namespace {

// The carriage return is included so that a line ending in CR LF does not leave one in the answer.
constexpr std::string_view kBlanks = " \t\r";

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

CheckOutcome Unchecked(std::string why) {
    return {CheckOutcome::Status::Unchecked, OneLine(std::move(why))};
}

std::string VerdictText(const CheckRequest& request, const AnswerVerdict& verdict) {
    if (request.oneLine) {
        return OneLine(ToUtf8(VerdictLine(verdict)));
    }
    std::string text;
    for (const Text& sentence : verdict.lines) {
        text += OneLine(ToUtf8(sentence));
        text += '\n';
    }
    // Drops the break after the last sentence; verdict.lines must hold at least one, as pop_back
    // needs a character.
    text.pop_back();
    return text;
}

CheckOutcome Check(const CheckRequest& request, std::string_view number, std::string_view answer) {
    std::string typed(number);
    // The changed copy also goes to the rejection text: 0.1 is passed there as 0,1.
    std::replace(typed.begin(), typed.end(), '.', ',');
    const Text typedNumber = FromUtf8(typed);
    const Text typedAnswer = FromUtf8(answer);
    const auto checked = CheckAnswer(
        ConvertRequest{request.oldBase, request.newBase, typedNumber, request.decimalSeparator},
        typedAnswer);
    if (const auto* rejection = std::get_if<Rejection>(&checked)) {
        // The bases were checked before any request was made.
        const auto from = static_cast<Base>(StrToInt(request.oldBase).value_or(0));
        return Unchecked(NumberRejectionText(*rejection, typed, from, request.source));
    }
    const CheckedAnswer& done = std::get<CheckedAnswer>(checked);
    const AnswerVerdict& verdict = done.verdict;
    // Sorted out before the choice below, where whatever is not Right counts as Wrong.
    if (verdict.kind == VerdictKind::Empty) {
        return Unchecked(ToUtf8(VerdictLine(verdict)));
    }
    CheckOutcome outcome{verdict.kind == VerdictKind::Right ? CheckOutcome::Status::Right
                                                            : CheckOutcome::Status::Wrong,
                         VerdictText(request, verdict)};
    if (request.steps) {
        outcome.text += '\n';
        outcome.text += sheet::RenderText(sheet::BuildSheet(done.explanation, verdict.mark));
        outcome.text.pop_back();
    }
    return outcome;
}

} // namespace

CheckOutcome CheckOneAnswer(const CheckRequest& request, std::string_view number,
                            std::string_view answer) {
    // Caught for each request, so that a caller going through many lines can carry on with the
    // next.
    try {
        return Check(request, number, answer);
    } catch (const std::bad_alloc&) {
        return Unchecked("недостаточно памяти, чтобы проверить этот ответ.");
    }
}

CheckOutcome CheckAnswerLine(const CheckRequest& request, std::string_view line) {
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty()) {
        return Unchecked("в строке нет ни числа, ни ответа.");
    }
    // The first blank ends the number and the rest is the answer, inner blanks kept: "12 11 00"
    // gives "12" and "11 00".
    const std::size_t blank = trimmed.find_first_of(kBlanks);
    if (blank == std::string_view::npos) {
        return Unchecked("в строке нет ответа после числа " + Quoted(trimmed) + ".");
    }
    // A copy, so that the caller's request keeps its own source.
    CheckRequest fromLine = request;
    fromLine.source = NumberSource::Line;
    return CheckOneAnswer(fromLine, trimmed.substr(0, blank), TrimBlanks(trimmed.substr(blank)));
}

} // namespace radixel::cli
