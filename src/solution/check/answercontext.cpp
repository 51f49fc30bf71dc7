#include "solution/check/answercontext.h"

#include "solution/explanation/numbertext.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace radixel::check::detail {

namespace {

// Fraction digits compared beyond the answer's own, to tell a cut from a rounding.
constexpr std::size_t kDigitsBeyond = 7;

// The position in the right answer of the digit at this place of the answer, when the
// answer's integer digits, its leading zeros aside, line up with the right ones there.
std::optional<std::size_t> TruthIndex(const CheckContext& c, DigitPlace place) {
    if (place.fraction) {
        return place.index;
    }
    const std::size_t skipped = c.parsed.integer.size() - c.integer.size();
    if (place.index < skipped || place.index - skipped >= c.truth.integer.size()) {
        return std::nullopt;
    }
    return place.index - skipped;
}

} // namespace

CheckContext::CheckContext(const Explanation& explanation, const ParsedAnswer& answer)
    : e(explanation), parsed(answer), route(RouteOf(explanation)),
      truth(TruthOf(explanation, std::max(answer.fraction.size() + answer.period.size(),
                                          std::size_t{kMaxFractionDigits}) +
                                     kDigitsBeyond)),
      integer(StripLeadingZeros(answer.integer)), fraction(StripTrailingZeros(answer.fraction)) {}

bool ResultScientific(const Explanation& explanation) {
    const auto* decimal = std::get_if<DecimalWriting>(&explanation.writing);
    return decimal != nullptr && decimal->rounding &&
           WrittenScientific(decimal->rounding->digitsExponent);
}

AnswerVerdict Wrong(const CheckContext& c, Slip slip, const Text& why) {
    AnswerVerdict verdict;
    verdict.kind = VerdictKind::Wrong;
    verdict.slip = slip;
    verdict.lines.push_back(u"Неверно: " + why + u".");
    verdict.rightAnswer = c.e.result;
    return verdict;
}

void AddRightAnswer(const CheckContext& c, AnswerVerdict& verdict) {
    verdict.lines.push_back(u"Правильный ответ: " + ShortNumberText(c.e.result) + u".");
}

void PointAt(const CheckContext& c, AnswerVerdict& verdict, DigitPlace place) {
    verdict.firstWrong = place;
    const std::optional<std::size_t> truthIndex = TruthIndex(c, place);
    if (!truthIndex) {
        return;
    }
    verdict.mark = StepOf(c.e, c.truth, c.route, place.fraction, *truthIndex);
    if (verdict.mark) {
        verdict.lines.push_back(StepText(c.e, c.truth, *verdict.mark, place.fraction, *truthIndex));
    }
}

} // namespace radixel::check::detail
