/*
 * Recognises whole-answer mistakes by rebuilding what each mistake would have produced from the
 * right digits and comparing that with the answer. The two ladder functions do so for the integer
 * and fraction parts, Shifted for a displaced comma, and WrongGroup and ForeignDigit word the
 * mistakes that concern one digit. An empty optional means that the slip does not fit and the
 * caller should go on looking. The ladder functions and ForeignDigit end with the right answer;
 * Shifted and WrongGroup leave that sentence to their callers.
 */
#include "solution/check/answerslips.h"

#include "solution/check/answerwords.h"
#include "solution/explanation/numbertext.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace radixel::check::detail {

namespace {

using Kind = sheet::StepMark::Kind;

// The digits plus one unit of the last, in the target base; empty when it carries out.
std::string RoundedUp(std::string digits, Base base) {
    // Carries from the last digit to the left. In base 2, 1011 turns its last two ones into zeros
    // and the 0 before them into 1, giving 1100; 111 carries past the first digit and gives an
    // empty string.
    for (std::size_t i = digits.size(); i-- > 0;) {
        const int value = DigitValue(static_cast<char16_t>(digits[i]));
        if (value + 1 < base) {
            digits[i] = DigitChar(value + 1);
            return digits;
        }
        digits[i] = '0';
    }
    return {};
}

// A slip the sheet shows whole: the wrong verdict, the steps marked and what they say.
AnswerVerdict MarkedSlip(const CheckContext& c, Slip slip, const Text& why,
                         const sheet::StepMark& mark, const Text& sentence) {
    AnswerVerdict verdict = Wrong(c, slip, why);
    verdict.mark = mark;
    verdict.lines.push_back(sentence);
    AddRightAnswer(c, verdict);
    return verdict;
}

} // namespace

// Reduces a number to its significant digits and the place of the first one, so that numbers
// differing only in the comma get equal digits. For 0,0150 the digits become 15 and top becomes
// -2.
Stream StreamOf(const std::string& integer, const std::string& fraction) {
    Stream stream{integer + fraction, static_cast<std::int64_t>(integer.size()) - 1};
    // When all digits are zeros the search finds nothing, and the minimum turns that into the full
    // length, which leaves an empty stream instead of an invalid substr.
    const std::size_t lead = std::min(stream.digits.find_first_not_of('0'), stream.digits.size());
    stream.digits = StripTrailingZeros(stream.digits.substr(lead));
    stream.top -= static_cast<std::int64_t>(lead);
    return stream;
}

std::optional<AnswerVerdict> LadderIntegerSlip(const CheckContext& c) {
    const std::string& truth = c.truth.integer;
    // A single digit reads the same in both directions and has no separate last quotient to lose.
    if (c.route != Route::Ladder || truth.size() < 2) {
        return std::nullopt;
    }
    const std::string reversed(truth.rbegin(), truth.rend());
    // The reversed digits lose their leading zeros because the answer's have: 110 read backwards
    // is 011, which is compared as 11. A number such as 101 equals its own reversal and shows no
    // slip.
    if (StripLeadingZeros(reversed) == c.integer && reversed != truth) {
        return MarkedSlip(c, Slip::ReversedDigits,
                          u"цифры целой части записаны в обратном порядке: остатки читают от "
                          u"последнего частного к первому остатку, снизу вверх",
                          sheet::StepMark{Kind::Division, false, 0, truth.size() - 1},
                          u"На решении отмечены остатки уголка.");
    }
    // Remainders are numbered from the first division, so the top digit belongs to the last step,
    // at size minus one.
    if (StripLeadingZeros(truth.substr(1)) == c.integer) {
        AnswerVerdict verdict = MarkedSlip(
            c, Slip::LastQuotientMissing,
            u"пропущено последнее частное: оно — первая цифра ответа, " + Digit(truth[0]),
            sheet::StepMark{Kind::Division, false, truth.size() - 1, truth.size() - 1},
            u"Эта цифра — последнее частное уголка.");
        // The place where the missing digit belonged: the first one after the zeros the student
        // wrote.
        verdict.firstWrong = DigitPlace{false, c.parsed.integer.size() - c.integer.size()};
        return verdict;
    }
    return std::nullopt;
}

std::optional<AnswerVerdict> LadderFractionSlip(const CheckContext& c) {
    const std::string& cut = c.truth.cut;
    if (c.route != Route::Ladder) {
        return std::nullopt;
    }
    // Only a result that was cut has a digit to round. An answer longer than the cut is excluded,
    // since it goes beyond the last kept digit.
    if (c.e.accuracy == Accuracy::CutOff && c.parsed.fraction.size() <= cut.size() &&
        StripTrailingZeros(RoundedUp(cut, c.e.newBase)) == c.fraction) {
        const std::size_t last = cut.size() - 1;
        AnswerVerdict verdict =
            MarkedSlip(c, Slip::RoundedUp,
                       u"последняя цифра после запятой округлена вверх, а лишние цифры "
                       u"отбрасывают без округления",
                       sheet::StepMark{Kind::Multiplication, false, last, last},
                       u"Последнюю цифру даёт строка " + Number(last + 1) +
                           u" столбца; то, что дальше, не пишут.");
        // A carry can change digits before the last one. For the cut 1011 and the answer 11, the
        // second digit is the first wrong one, while the mark stays on the fourth row, where the
        // rounding took place.
        verdict.firstWrong = DigitPlace{true, FirstDifference(c.parsed.fraction, cut)};
        return verdict;
    }
    const std::string reversed(cut.rbegin(), cut.rend());
    // The whole cut is reversed, zeros included, and only then are last zeros dropped: 0111 read
    // upwards is 1110, compared as 111. Digits that read the same both ways are no slip.
    if (StripTrailingZeros(cut).size() >= 2 && StripTrailingZeros(reversed) == c.fraction &&
        StripTrailingZeros(reversed) != StripTrailingZeros(cut)) {
        return MarkedSlip(c, Slip::FractionBottomUp,
                          u"цифры дробной части прочитаны снизу вверх, а их читают сверху вниз, "
                          u"от первого произведения",
                          sheet::StepMark{Kind::Multiplication, false, 0, cut.size() - 1},
                          u"На решении отмечены строки столбца.");
    }
    return std::nullopt;
}

std::optional<AnswerVerdict> Shifted(const CheckContext& c) {
    const Stream answer = StreamOf(c.parsed.integer, c.parsed.fraction);
    const bool decimal = c.e.newBase == kDecimalBase;
    // Base 10 uses the exact digits beyond the result, so a long answer can match as a prefix of
    // them. Short prefixes are refused there, because a few equal digits do not show that only the
    // comma moved.
    const Stream truth = StreamOf(c.truth.integer, decimal ? c.truth.fraction : c.truth.cut);
    const bool same =
        answer.digits == truth.digits || (decimal && answer.digits.size() >= kMaxFractionDigits &&
                                          truth.digits.starts_with(answer.digits));
    // Equal digits at the same place are no shift. The answer 101,101 for 1011,01 has the same
    // digits with top 2 instead of 3, so it passes.
    if (!same || answer.digits.empty() || answer.top == truth.top) {
        return std::nullopt;
    }
    const std::int64_t shift = answer.top - truth.top;
    const bool integers = c.parsed.fraction.empty() && c.truth.cut.empty() &&
                          (!decimal || sgn(c.e.fractionPart) == 0);
    // Between whole numbers a shift by one place is a digit too many or too few, as in 1010 for
    // 101, and is told as a factor of the base instead of a comma.
    if (integers && (shift == 1 || shift == -1)) {
        const Text times = CountOf(c.e.newBase, u"раз", u"раза", u"раз");
        return Wrong(c, Slip::OffByOnePlace,
                     shift > 0 ? u"ответ в " + times + u" больше верного: лишний разряд"
                               : u"ответ в " + times + u" меньше верного: не хватает разряда");
    }
    const std::size_t length = c.truth.integer.size();
    return Wrong(c, Slip::MisplacedComma,
                 u"запятая не на месте: в целой части " +
                     CountOf(c.integer.size(), u"цифра", u"цифры", u"цифр") + u", а должно быть " +
                     Number(length));
}

// The index counts in the right digits, without the answer's leading zeros.
AnswerVerdict WrongGroup(const CheckContext& c, bool fraction, std::size_t index, char given) {
    const char right = (fraction ? c.truth.fraction : c.truth.integer)[index];
    AnswerVerdict verdict;
    // The group shown is the right digit written in bits. In base 16, a D where B belongs is
    // reported as the group 1011 replaced by D. In base 2 each digit is a bit by itself, so it is
    // worded as a plain wrong digit.
    if (c.e.newBase != 2) {
        const std::string group =
            Bits(DigitValue(static_cast<char16_t>(right)), BitsOf(c.e.newBase));
        verdict = Wrong(c, Slip::WrongGroupDigit,
                        u"группа " + FromAscii(group) + u" заменена цифрой " + Digit(given) +
                            u", а это цифра " + Digit(right));
    } else {
        verdict = Wrong(c, Slip::WrongGroupDigit,
                        u"неверна " + Ordinal(index, u"-я") +
                            (fraction ? u" цифра после запятой: " : u" цифра целой части: ") +
                            Digit(given) + u" вместо " + Digit(right));
    }
    // PointAt expects a place in the answer as typed, so the leading zeros are added back for the
    // integer part.
    const std::size_t skipped = fraction ? 0 : c.parsed.integer.size() - c.integer.size();
    PointAt(c, verdict, DigitPlace{fraction, skipped + index});
    return verdict;
}

AnswerVerdict ForeignDigit(const CheckContext& c) {
    // The caller must have checked that a foreign digit was found. Its place already counts in the
    // answer as typed and goes to PointAt unchanged.
    const char digit = *c.parsed.foreignDigit;
    AnswerVerdict verdict =
        Wrong(c, Slip::DigitNotInBase,
              u"цифры «" + Digit(digit) + u"» нет в системе с основанием " + Number(c.e.newBase) +
                  u": в ней цифры от 0 до " + Digit(DigitChar(c.e.newBase - 1)));
    PointAt(c, verdict, c.parsed.foreignPlace);
    AddRightAnswer(c, verdict);
    return verdict;
}

} // namespace radixel::check::detail
