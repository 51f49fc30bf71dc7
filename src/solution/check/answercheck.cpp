/*
 * Judges a typed answer in stages, from the cheapest test to the most detailed. CheckAnswer first
 * compares texts, then parses, and hands the digits to Verdict, which settles foreign digits and
 * the sign before comparing magnitudes. A result or an answer with a power of ten goes through
 * ExponentForm; the rest goes to Right and, failing that, to WrongInteger or WrongFraction. The
 * wrong-digit functions try the usual slips first and fall back to the first differing digit. All
 * of them read one CheckContext, which holds the exact digits beside the answer's own.
 */
#include "solution/check/answercheck.h"

#include "engine/decimal.h"
#include "engine/exact.h"
#include "solution/check/answercontext.h"
#include "solution/check/answerright.h"
#include "solution/check/answerslips.h"
#include "solution/check/answerstep.h"
#include "solution/check/answertext.h"
#include "solution/check/answertruth.h"
#include "solution/check/answerwords.h"
#include "solution/explanation/numbertext.h"

#include <algorithm>
#include <string>
#include <utility>

namespace radixel {

namespace check::detail {

namespace {

using Kind = sheet::StepMark::Kind;

// A prefix test: the answer's fraction without its last zeros must begin the exact digits. An
// empty fraction passes, so Right still has to compare lengths.
bool FractionMatches(const CheckContext& c) {
    return c.truth.fraction.compare(0, c.fraction.size(), c.fraction) == 0;
}

std::optional<AnswerVerdict> Right(const CheckContext& c) {
    // A period is compared as an exact fraction, so different writings of one value are equal. The
    // sign is left out because Verdict has settled it already.
    if (c.parsed.hasPeriod) {
        if (ValueOf(c.parsed, c.e.newBase) != abs(c.e.value)) {
            return std::nullopt;
        }
        return RightWith(c, {RightNote::Period});
    }
    const bool digitsRight = c.integer == c.truth.integer && FractionMatches(c);
    if (digitsRight) {
        const std::string cut = StripTrailingZeros(c.truth.cut);
        // The exact digits run on beyond the result's, so an answer longer than the cut one can be
        // confirmed digit by digit. One shorter than the cut falls through although its digits
        // match: 0,62 for 0,625 is not yet right here.
        if (c.fraction.size() > cut.size()) {
            return RightWith(c, {RightNote::MoreDigits});
        }
        if (c.fraction.size() == cut.size()) {
            return RightWith(c, {});
        }
    }
    // Only base 10 accepts a rounding; in other bases a rounded last digit counts as a slip.
    if (c.e.newBase == kDecimalBase && sgn(c.e.value) != 0) {
        return RoundedRight(c);
    }
    return std::nullopt;
}

// Base 10 with a power of ten: 1,5E-5 as the Convert command writes small values. Right when
// it is the value or its rounding; otherwise the first wrong significant digit, or the power.
AnswerVerdict ExponentForm(const CheckContext& c) {
    if (sgn(c.e.value) == 0 || AnswerValue(c) == abs(c.e.value)) {
        return RightWith(c, {});
    }
    if (std::optional<AnswerVerdict> rounded = RoundedRight(c)) {
        return std::move(*rounded);
    }
    const Stream answer = StreamOf(c.parsed.integer, c.parsed.fraction);
    const std::int64_t exponent = RoundToSignificantDigits(abs(c.e.value)).exponent;
    // Here exponent is one more than the place of the value's first digit: 4 for 1234, whose first
    // digit stands at 10^3. The answer 1,5E-5 has its first digit at place 0, and adding -5 puts
    // it at -5, which is right when exponent is -4.
    const std::int64_t top = answer.top + c.parsed.exponent.value_or(0); // the first digit's place
    AnswerVerdict verdict;
    if (answer.digits.empty() || top != exponent - 1) {
        // An answer without significant digits has no place to compare, so shift stays 0, and that
        // 0 picks the sentence about missing digits below.
        const std::int64_t shift = answer.digits.empty() ? 0 : top - (exponent - 1);
        const bool onePlace = shift == 1 || shift == -1;
        const Text times =
            onePlace ? Text(u"10 раз") : u"10^" + Number(shift > 0 ? shift : -shift) + u" раз";
        verdict = Wrong(c, onePlace ? Slip::OffByOnePlace : Slip::MisplacedComma,
                        shift == 0 ? Text(u"в ответе нет значащих цифр")
                                   : u"ответ в " + times + (shift > 0 ? u" больше" : u" меньше") +
                                         u" верного: показатель степени неверен");
        AddRightAnswer(c, verdict);
        return verdict;
    }
    // The exact value's first significant digits, one more than the answer has.
    const std::size_t count = answer.digits.size() + 1;
    // Scaling leaves exactly count digits before the comma, and the floor below cuts the rest
    // instead of rounding. For 1234567 and the answer 1,24E6, exponent is 7 and count 4, so
    // 1234,567 gives 1234; the answer's 124 first differs at index 2, a 4 instead of a 3.
    const mpq_class scaled =
        abs(c.e.value) * SignedPower(kDecimalBase, static_cast<std::int64_t>(count) - exponent);
    mpz_class digits;
    mpz_fdiv_q(digits.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const std::string truth = digits.get_str(kDecimalBase);
    const std::size_t first = FirstDifference(answer.digits, truth);
    // The answer's digits all match and outnumber those the result keeps. A shorter matching
    // answer that was no rounding is told which digit comes next; the extra digit counted above is
    // there for that.
    if (first == answer.digits.size() && first > static_cast<std::size_t>(kDecimalDigits)) {
        return RightWith(c, {RightNote::MoreDigits});
    }
    verdict = first < answer.digits.size()
                  ? Wrong(c, Slip::None,
                          u"неверна " + Ordinal(first, u"-я") + u" значащая цифра: " +
                              Digit(answer.digits[first]) + u" вместо " + Digit(truth[first]))
                  : Wrong(c, Slip::None,
                          u"нет " + Ordinal(first, u"-й") + u" значащей цифры: должна быть " +
                              Digit(truth[first]));
    if (c.route == Route::Expanded) {
        // The power of ten at which the wrong digit stands. With exponent 7 and index 2 it is 4,
        // the ten-thousands, and the term of the expansion that settles this place gets the mark.
        const std::int64_t place = exponent - 1 - static_cast<std::int64_t>(first);
        if (const std::optional<std::size_t> term = SettlingTerm(c.e, place)) {
            verdict.mark = sheet::StepMark{Kind::Term, false, *term, *term};
            verdict.lines.push_back(StepText(c.e, c.truth, *verdict.mark, false, 0));
        }
    }
    AddRightAnswer(c, verdict);
    return verdict;
}

// Called when the integer digits differ. The order matters: a recognised slip explains the whole
// answer, while the digit comparison below would only name the first symptom of it.
AnswerVerdict WrongInteger(const CheckContext& c) {
    const std::string& truth = c.truth.integer;
    // The number of leading zeros the student wrote. Indexes below count in the stripped digits,
    // and adding this turns them into places in the answer as typed: for 0021 against 27, index 1
    // becomes place 3.
    const std::size_t skipped = c.parsed.integer.size() - c.integer.size();
    if (std::optional<AnswerVerdict> slip = LadderIntegerSlip(c)) {
        return std::move(*slip);
    }
    if (std::optional<AnswerVerdict> shifted = Shifted(c)) {
        // Shifted leaves the right answer to its caller, whereas the ladder slips above have added
        // theirs already; adding it there too would say it twice.
        AddRightAnswer(c, *shifted);
        return std::move(*shifted);
    }
    const std::size_t common = std::min(truth.size(), c.integer.size());
    std::size_t first = 0;
    while (first < common && truth[first] == c.integer[first]) {
        ++first;
    }
    AnswerVerdict verdict;
    if (c.integer.size() != truth.size()) {
        verdict = Wrong(c, Slip::None,
                        truth.empty() ? Text(u"целая часть должна быть 0")
                                      : u"в целой части " +
                                            CountOf(c.integer.size(), u"цифра", u"цифры", u"цифр") +
                                            u", а должно быть " + Number(truth.size()));
        // With 101 for 1011 the digits agree up to index 3, so firstWrong lies just past the
        // student's last digit. When the answer only has digits too many, as 10111 for 1011, no
        // right digit is left to point at and the count alone is reported.
        if (first < truth.size()) {
            verdict.firstWrong = DigitPlace{false, skipped + first};
            verdict.mark = StepOf(c.e, c.truth, c.route, false, first);
            if (verdict.mark) {
                verdict.lines.push_back(u"Первая неверная — " + Ordinal(first, u"-я") +
                                        u" цифра. " +
                                        StepText(c.e, c.truth, *verdict.mark, false, first));
            }
        }
    } else if (c.route == Route::BitGroups) {
        // WrongGroup points at the digit and its step itself, so PointAt is not called again here.
        verdict = WrongGroup(c, false, first, c.integer[first]);
    } else {
        verdict = Wrong(c, Slip::None,
                        u"неверна " + Ordinal(first, u"-я") + u" цифра целой части: " +
                            Digit(c.integer[first]) + u" вместо " + Digit(truth[first]));
        PointAt(c, verdict, DigitPlace{false, skipped + first});
    }
    AddRightAnswer(c, verdict);
    return verdict;
}

// Reached only when the integer digits agree, so places are counted from the comma and need no
// correction for leading zeros.
AnswerVerdict WrongFraction(const CheckContext& c) {
    if (std::optional<AnswerVerdict> slip = LadderFractionSlip(c)) {
        return std::move(*slip);
    }
    // Zeros the answer wrote count here: a 0 where a 1 belongs is a wrong digit, not a missing
    // one.
    const std::string& fraction = c.parsed.fraction;
    const std::size_t first = FirstDifference(fraction, c.truth.fraction);
    AnswerVerdict verdict;
    // The answer stopped too early but wrote nothing wrong: 10 against 1011 agrees for both
    // digits, and the missing third digit is named.
    if (first >= fraction.size()) {
        verdict = Wrong(c, Slip::None,
                        u"нет " + Ordinal(first, u"-й") + u" цифры после запятой: должна быть " +
                            Digit(c.truth.fraction[first]));
        PointAt(c, verdict, DigitPlace{true, first});
    } else if (c.route == Route::BitGroups) {
        verdict = WrongGroup(c, true, first, fraction[first]);
    } else {
        verdict = Wrong(c, Slip::None,
                        u"неверна " + Ordinal(first, u"-я") + u" цифра после запятой: " +
                            Digit(fraction[first]) + u" вместо " + Digit(c.truth.fraction[first]));
        PointAt(c, verdict, DigitPlace{true, first});
    }
    AddRightAnswer(c, verdict);
    return verdict;
}

// The order is part of the logic. A digit the base lacks must be caught before values are computed
// in that base, and the sign must be settled before the functions below, which compare magnitudes
// only.
AnswerVerdict Verdict(const CheckContext& c) {
    if (c.parsed.foreignDigit) {
        return ForeignDigit(c);
    }
    // An answer whose stripped digits are both empty, such as -0, is not blamed for its sign.
    if (c.parsed.negative != c.truth.negative && (!c.integer.empty() || !c.fraction.empty())) {
        return Wrong(c, Slip::Sign,
                     c.parsed.negative ? u"минус лишний: число положительное"
                                       : u"не хватает минуса: число отрицательное");
    }
    // A decimal result with a power of ten is compared by significant digits, whether the
    // answer writes the power or all the zeros.
    if (c.parsed.exponent || ResultScientific(c.e)) {
        return ExponentForm(c);
    }
    if (std::optional<AnswerVerdict> right = Right(c)) {
        return std::move(*right);
    }
    // WrongFraction relies on this test: it never looks at the integer part.
    if (c.integer != c.truth.integer) {
        return WrongInteger(c);
    }
    return WrongFraction(c);
}

} // namespace

} // namespace check::detail

bool AnswerVerdict::Has(RightNote note) const {
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

// A verdict without sentences gives an empty line, and no blank comes before the first sentence.
Text VerdictLine(const AnswerVerdict& verdict) {
    Text line;
    for (const Text& sentence : verdict.lines) {
        line += (line.empty() ? u"" : u" ") + sentence;
    }
    return line;
}

AnswerVerdict CheckAnswer(const Explanation& explanation, TextView answer) {
    namespace detail = check::detail;
    const TextView trimmed = detail::Trim(answer);
    AnswerVerdict verdict;
    // The verdict keeps its default kind, Empty, so blank input counts neither as wrong nor as an
    // unreadable number.
    if (trimmed.empty()) {
        verdict.lines.push_back(u"Ответ не введён: проверять нечего.");
        return verdict;
    }
    const Text result = detail::AsResultText(explanation.result, explanation.decimalSeparator);
    // Matching the result as text settles the usual case without parsing, and also accepts a
    // result that was itself cut or rounded, whatever the exact value is.
    if (detail::AsResultText(trimmed, explanation.decimalSeparator) == result) {
        verdict.kind = VerdictKind::Right;
        verdict.lines.push_back(u"Верно.");
        if (std::any_of(trimmed.begin(), trimmed.end(),
                        [](char16_t c) { return c >= u'a' && c <= u'f'; })) {
            verdict.notes.push_back(RightNote::LowerCase);
            verdict.lines.push_back(u"Цифры-буквы обычно пишут заглавными: A–F.");
        }
        return verdict;
    }
    auto parsed = detail::ParseAnswer(trimmed, explanation.newBase, explanation.decimalSeparator);
    if (const Text* why = std::get_if<Text>(&parsed)) {
        verdict.kind = VerdictKind::NotANumber;
        verdict.lines.push_back(u"Это не число: " + *why + u".");
        verdict.rightAnswer = explanation.result;
        verdict.lines.push_back(u"Правильный ответ: " + ShortNumberText(explanation.result) + u".");
        return verdict;
    }
    // The context keeps references to the explanation and the parsed answer, so the parsed answer
    // must stay a named variable that outlives this call.
    return detail::Verdict(
        detail::CheckContext(explanation, std::get<detail::ParsedAnswer>(parsed)));
}

std::variant<CheckedAnswer, Rejection> CheckAnswer(const ConvertRequest& request, TextView answer) {
    ConvertOutcome outcome = RunConvert(request);
    if (auto* rejection = std::get_if<Rejection>(&outcome)) {
        return std::move(*rejection);
    }
    // The conversion is moved out of the outcome first, and the explanation is then built from its
    // new place; the moved-from outcome must not be read after this. A rejected request has
    // returned before the answer is looked at.
    CheckedAnswer checked{std::move(std::get<Conversion>(outcome)), {}, {}};
    checked.explanation = ExplainConversion(request, checked.conversion);
    checked.verdict = CheckAnswer(checked.explanation, answer);
    return checked;
}

} // namespace radixel
