/*
 * Feeds typed answers to CheckAnswer and compares the verdicts with what the conversion itself
 * gives. Explain turns two bases and a number into an Explanation, which serves as both the source
 * of the right result and the reference an answer is judged against. Table rows fix the verdict's
 * kind, slip, notes, first wrong digit and marked step for chosen answers, and tests with fixed
 * random seeds widen this to many numbers and to arbitrary text. The last part hands a verdict's
 * mark to BuildSheet, together with the explanation it came from, and reads the marked cells back
 * from the sheet and from its text view.
 */
#include "engine/convertcommand.h"
#include "engine/radix.h"
#include "explained.h"
#include "solution/check/answercheck.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"
#include "testing/rowname.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace radixel {
namespace {

using sheet::StepMark;
using MarkKind = StepMark::Kind;

Explanation Explain(const Text& oldBase, const Text& newBase, const Text& number,
                    char16_t separator = u',') {
    // The shared helper also returns the conversion. It can be dropped here because the tests take
    // the right result from the explanation's own result field.
    return testing_explained::Explain(oldBase, newBase, number, separator).explanation;
}

// The steps from first to last, counted from 0 with both ends included. The reversed answer to 25
// in base 2 marks divisions 0 to 4, which is all five digits of 11001, while a single step has
// first equal to last.
struct ExpectedMark {
    MarkKind kind;
    std::size_t first;
    std::size_t last;
    // True for a group after the comma, since the groups on each side are counted separately:
    // 0,101011 into base 8 has the fraction groups 101 and 011, and the second is number 1. Steps
    // of a multiplication column leave it false although they yield fraction digits, and the false
    // is compared too.
    bool fraction = false;
};

// A row writes its fields in this order and may stop early. The defaults then describe an answer
// with no slip, no notes, no wrong digit and no marked step, and the test demands their absence
// just as strictly as it demands the values a row gives.
struct CheckCase {
    const char* name;
    const char16_t* oldBase;
    const char16_t* newBase;
    const char16_t* number;
    const char16_t* answer;
    VerdictKind kind;
    // None on a wrong answer means that no usual mistake was recognised. The verdict then rests on
    // the first wrong digit and its step.
    Slip slip = Slip::None;
    // Compared as a vector, so the order counts: 0,b3333333 must report MoreDigits before
    // LowerCase.
    std::vector<RightNote> notes = {};
    const char* says = ""; // must stand in the verdict's line
    // The index counts from 0 at the left end of its own part. For 11001,01 against 11001,011 the
    // absent digit is the third after the comma, so the place is {true, 2}. A digit lacking at the
    // front counts as well: 1001 against 11001 gives {false, 0}.
    std::optional<DigitPlace> firstWrong = std::nullopt;
    // Some wrong answers point to no step: with a misplaced comma the digits are right, so the row
    // expects no mark.
    std::optional<ExpectedMark> mark = std::nullopt;
    // The separator the result is written with. The answer may use the other one, as 11001.011 is
    // accepted where the result has a comma.
    char16_t separator = u',';
};

// GoogleTest finds this function by its name and argument type when it prints a parameter. Without
// it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class AnswerCheckTest : public testing::TestWithParam<CheckCase> {};

// Checks two answers per row against one explanation: first the conversion's own result, which has
// to be right whatever the row expects, then the row's answer. A failure of the first check points
// to the conversion or the comparison and not to the row.
TEST_P(AnswerCheckTest, GivesTheVerdictTheStepAndTheSlip) {
    const CheckCase& c = GetParam();
    const Explanation e = Explain(c.oldBase, c.newBase, c.number, c.separator);
    // Every row is also a check of the conversion itself: its own result is right.
    EXPECT_EQ(CheckAnswer(e, e.result).kind, VerdictKind::Right) << ToUtf8(e.result);

    const AnswerVerdict verdict = CheckAnswer(e, c.answer);
    // The verdict in words goes along with each later check, so a failing row shows what the user
    // would have read.
    const std::string line = ToUtf8(VerdictLine(verdict));
    EXPECT_EQ(verdict.kind, c.kind) << line;
    EXPECT_EQ(verdict.slip, c.slip) << line;
    EXPECT_EQ(verdict.notes, c.notes) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    // An assertion that ends the row, because the lines below dereference both optionals whenever
    // the row has a place, and an empty one must not be dereferenced.
    ASSERT_EQ(verdict.firstWrong.has_value(), c.firstWrong.has_value()) << line;
    if (c.firstWrong) {
        EXPECT_EQ(verdict.firstWrong->fraction, c.firstWrong->fraction) << line;
        EXPECT_EQ(verdict.firstWrong->index, c.firstWrong->index) << line;
    }
    // Stops the row for the same reason as above: the mark's fields are read only if both sides
    // have one.
    ASSERT_EQ(verdict.mark.has_value(), c.mark.has_value()) << line;
    if (c.mark) {
        EXPECT_EQ(verdict.mark->kind, c.mark->kind) << line;
        EXPECT_EQ(verdict.mark->first, c.mark->first) << line;
        EXPECT_EQ(verdict.mark->last, c.mark->last) << line;
        EXPECT_EQ(verdict.mark->fraction, c.mark->fraction) << line;
    }
    // Wrong answers must also be told the right one. The result is taken from the explanation, so
    // the rows need not repeat it in their expected text.
    if (c.kind == VerdictKind::Wrong) {
        EXPECT_NE(line.find("Правильный ответ: " + ToUtf8(e.result)), std::string::npos) << line;
    }
}

using K = VerdictKind;
using N = RightNote;

// One row a line, as a table reads.
// clang-format off
const CheckCase kCases[] = {
    // ---- right, and how it was written ----
    {"result", u"10", u"2", u"25,375", u"11001,011", K::Right},
    {"result_with_point", u"10", u"2", u"25,375", u"11001.011", K::Right},
    {"lower_case", u"10", u"16", u"255,5", u"ff,8", K::Right, Slip::None, {N::LowerCase}, "заглавными"},
    {"period_form", u"10", u"2", u"0,1", u"0,0(0011)", K::Right, Slip::None, {N::Period}, "период в скобках"},
    {"period_form_other_start", u"10", u"2", u"0,1", u"0,00(0110)", K::Right, Slip::None, {N::Period}},
    {"more_digits_all_right", u"10", u"2", u"0,1", u"0,0001100110011", K::Right, Slip::None, {N::MoreDigits}, "13 цифр, и все верны"},
    {"more_digits_lower_case", u"10", u"16", u"0,7", u"0,b3333333", K::Right, Slip::None, {N::MoreDigits, N::LowerCase}},
    // The digit E of a result in base 16 is no power of ten.
    {"more_digits_result_with_digit_e", u"10", u"16", u"0,9", u"0,E666666", K::Right, Slip::None, {N::MoreDigits}, "7 цифр, и все верны"},
    {"leading_zeros", u"10", u"2", u"25", u"00011001", K::Right, Slip::None, {N::Zeros}, "Нули в начале"},
    {"trailing_zeros", u"10", u"2", u"25,375", u"11001,01100", K::Right, Slip::None, {N::Zeros}},
    {"cut_result_keeps_its_zeros", u"10", u"2", u"0,5000001", u"0,100000", K::Right},
    {"decimal_rounded", u"3", u"10", u"0,1", u"0,33", K::Right, Slip::None, {N::Rounded}, "Верно, но округлено до 2 цифр"},
    {"decimal_rounded_up", u"2", u"10", u"0,111", u"0,88", K::Right, Slip::None, {N::Rounded}, "округлено до 2 цифр"},
    {"decimal_rounded_integer", u"16", u"10", u"4D2", u"1200", K::Right, Slip::None, {N::Rounded}, "округлено до 2 цифр"},
    {"decimal_more_digits", u"3", u"10", u"0,1", u"0,33333333333333333333", K::Right, Slip::None, {N::MoreDigits}},
    {"decimal_locale_point", u"2", u"10", u"0,1", u"0.5", K::Right, Slip::None, {}, "", {}, {}, u'.'},

    // ---- wrong: the first wrong digit and its step ----
    {"third_fraction_digit_missing", u"10", u"2", u"25,375", u"11001,01", K::Wrong, Slip::None, {}, "нет 3-й цифры после запятой: должна быть 1", DigitPlace{true, 2}, ExpectedMark{MarkKind::Multiplication, 2, 2}},
    {"column_digit_wrong", u"10", u"2", u"25,375", u"11001,001", K::Wrong, Slip::None, {}, "неверна 2-я цифра после запятой: 0 вместо 1", DigitPlace{true, 1}, ExpectedMark{MarkKind::Multiplication, 1, 1}},
    {"ladder_remainder_wrong", u"10", u"2", u"25", u"11011", K::Wrong, Slip::None, {}, "остаток от деления 12 на 2", DigitPlace{false, 3}, ExpectedMark{MarkKind::Division, 1, 1}},
    {"ladder_last_quotient_wrong", u"10", u"8", u"25", u"21", K::Wrong, Slip::None, {}, "последнее частное", DigitPlace{false, 0}, ExpectedMark{MarkKind::Division, 1, 1}},
    {"integer_too_long", u"10", u"2", u"25", u"110001", K::Wrong, Slip::None, {}, "в целой части 6 цифр, а должно быть 5", DigitPlace{false, 4}, ExpectedMark{MarkKind::Division, 0, 0}},
    {"expanded_term", u"2", u"10", u"1101", u"12", K::Wrong, Slip::None, {}, "неверна 2-я цифра целой части: 2 вместо 3", DigitPlace{false, 1}, ExpectedMark{MarkKind::Term, 3, 3}},
    {"decimal_cut_not_rounded", u"2", u"10", u"0,111", u"0,87", K::Wrong, Slip::None, {}, "нет 3-й цифры после запятой: должна быть 5", DigitPlace{true, 2}, ExpectedMark{MarkKind::Term, 3, 3}},

    // ---- the usual slips ----
    {"reversed", u"10", u"2", u"25", u"10011", K::Wrong, Slip::ReversedDigits, {}, "в обратном порядке", std::nullopt, ExpectedMark{MarkKind::Division, 0, 4}},
    {"last_quotient_missing", u"10", u"2", u"25", u"1001", K::Wrong, Slip::LastQuotientMissing, {}, "пропущено последнее частное", DigitPlace{false, 0}, ExpectedMark{MarkKind::Division, 4, 4}},
    {"rounded_up", u"10", u"2", u"0,7", u"0,101101", K::Wrong, Slip::RoundedUp, {}, "округлена вверх", DigitPlace{true, 5}, ExpectedMark{MarkKind::Multiplication, 5, 5}},
    {"rounded_up_with_carry", u"10", u"2", u"0,3", u"0,01010", K::Wrong, Slip::RoundedUp, {}, "округлена вверх", DigitPlace{true, 3}, ExpectedMark{MarkKind::Multiplication, 5, 5}},
    {"fraction_bottom_up", u"10", u"2", u"25,375", u"11001,11", K::Wrong, Slip::FractionBottomUp, {}, "снизу вверх", std::nullopt, ExpectedMark{MarkKind::Multiplication, 0, 2}},
    {"digit_not_in_base", u"10", u"2", u"25", u"11021", K::Wrong, Slip::DigitNotInBase, {}, "цифры «2» нет в системе с основанием 2", DigitPlace{false, 3}, ExpectedMark{MarkKind::Division, 1, 1}},
    {"letter_not_in_base", u"10", u"8", u"25", u"3A", K::Wrong, Slip::DigitNotInBase, {}, "цифры «A» нет в системе с основанием 8: в ней цифры от 0 до 7", DigitPlace{false, 1}, ExpectedMark{MarkKind::Division, 0, 0}},
    {"comma_misplaced", u"10", u"2", u"25,375", u"1100,1011", K::Wrong, Slip::MisplacedComma, {}, "в целой части 4 цифры, а должно быть 5"},
    {"comma_in_an_integer", u"10", u"2", u"25", u"1100,1", K::Wrong, Slip::MisplacedComma},
    {"one_place_too_many", u"10", u"2", u"25", u"110010", K::Wrong, Slip::OffByOnePlace, {}, "в 2 раза больше"},
    {"one_place_too_few", u"10", u"16", u"4096", u"100", K::Wrong, Slip::OffByOnePlace, {}, "в 16 раз меньше"},
    {"group_replaced", u"2", u"16", u"101101,1", u"2C,8", K::Wrong, Slip::WrongGroupDigit, {}, "группа 1101 заменена цифрой C, а это цифра D", DigitPlace{false, 1}, ExpectedMark{MarkKind::Group, 1, 1}},
    {"fraction_group_replaced", u"2", u"8", u"0,101011", u"0,52", K::Wrong, Slip::WrongGroupDigit, {}, "группа 011 заменена цифрой 2, а это цифра 3", DigitPlace{true, 1}, ExpectedMark{MarkKind::Group, 1, 1, true}},
    {"group_into_binary", u"16", u"2", u"2D", u"101001", K::Wrong, Slip::WrongGroupDigit, {}, "из группы 1101 цифры D", DigitPlace{false, 3}, ExpectedMark{MarkKind::Group, 1, 1}},

    // ---- base 10 with a power of ten, as the Convert command writes small values ----
    {"power_of_ten_result", u"2", u"10", u"0,0000000000000001", u"1,52587890625E-5", K::Right},
    {"power_of_ten_exact", u"2", u"10", u"0,0000000000000001", u"0,0000152587890625", K::Right},
    {"power_of_ten_rounded", u"2", u"10", u"0,0000000000000001", u"1,526e-5", K::Right, Slip::None, {N::Rounded}, "округлено до 4 цифр"},
    {"power_of_ten_more_digits", u"2", u"10", u"0,00000000000000000000000001", u"1,49011611938476562E-8", K::Right, Slip::None, {N::MoreDigits}},
    {"power_of_ten_all_zeros_cut", u"2", u"10", u"0,0000000000000001", u"0,00001525", K::Wrong, Slip::None, {}, "нет 5-й значащей цифры: должна быть 8", std::nullopt, ExpectedMark{MarkKind::Term, 16, 16}},
    {"power_of_ten_digit", u"2", u"10", u"0,0000000000000001", u"1,524E-5", K::Wrong, Slip::None, {}, "неверна 4-я значащая цифра: 4 вместо 5", std::nullopt, ExpectedMark{MarkKind::Term, 16, 16}},
    {"power_of_ten_cut", u"2", u"10", u"0,0000000000000001", u"1,525E-5", K::Wrong, Slip::None, {}, "нет 5-й значащей цифры: должна быть 8", std::nullopt, ExpectedMark{MarkKind::Term, 16, 16}},
    {"power_of_ten_one_place", u"2", u"10", u"0,0000000000000001", u"1,52587890625E-4", K::Wrong, Slip::OffByOnePlace, {}, "ответ в 10 раз больше верного"},
    {"power_of_ten_places", u"2", u"10", u"0,0000000000000001", u"1,52587890625E-2", K::Wrong, Slip::MisplacedComma, {}, "ответ в 10^3 раз больше верного"},
    {"e_beyond_base_ten_is_a_digit", u"10", u"2", u"25", u"1E5", K::Wrong, Slip::DigitNotInBase, {}, "цифры «E» нет в системе с основанием 2", DigitPlace{false, 1}, ExpectedMark{MarkKind::Division, 3, 3}},

    // ---- not a number, and nothing to check ----
    {"letter_beyond_f", u"10", u"16", u"255", u"1G", K::NotANumber, Slip::None, {}, "в ответе есть символ «G», это не цифра"},
    {"cyrillic_letter", u"10", u"2", u"2", u"1Ж", K::NotANumber, Slip::None, {}, "символ «Ж»"},
    {"two_commas", u"10", u"2", u"2,5", u"10,1,0", K::NotANumber, Slip::None, {}, "две запятые"},
    {"blank_inside", u"10", u"2", u"25", u"110 01", K::NotANumber, Slip::None, {}, "пробел"},
    {"brackets_misplaced", u"10", u"2", u"0,1", u"(0011)", K::NotANumber, Slip::None, {}, "скобки"},
    {"bracket_open", u"10", u"2", u"0,1", u"0,0(0011", K::NotANumber, Slip::None, {}, "скобки"},
    {"no_digit", u"10", u"2", u"25", u",", K::NotANumber, Slip::None, {}, "ни одной цифры"},
    {"empty", u"10", u"2", u"25", u"  ", K::Empty, Slip::None, {}, "проверять нечего"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Verdicts, AnswerCheckTest, testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Against the conversion over many numbers ------------------------------------------------

// The Convert command's own result is right in every base pair; one digit of it changed is wrong,
// and the first wrong digit is the changed one.
TEST(AnswerCheckConversion, OneChangedDigitIsFoundWhereItStands) {
    // The seed is fixed, and the values are drawn with remainders and not with a standard
    // distribution, whose output may differ between libraries. A failing round therefore comes
    // back on the next run.
    std::mt19937 random(26);
    for (int round = 0; round < 400; ++round) {
        // The remainder runs from 0 to 14, so the bases run from 2 to 16. The source base may be
        // 10; only the target is kept away from it.
        const Base from = static_cast<Base>(2 + random() % 15);
        Base to = static_cast<Base>(2 + random() % 15);
        if (to == kDecimalBase) {
            to = 16; // decimal results round, where a changed last digit can be a rounding
        }
        Text number;
        // One to eight digits, and the first may be 0, so numbers with leading zeros are converted
        // too.
        const int length = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < length; ++i) {
            number.push_back(static_cast<char16_t>(DigitChar(static_cast<int>(random() % from))));
        }
        // About half of the numbers get one fraction digit. That is enough for endless results:
        // 0,1 in base 3 is a third, which base 2 cannot write in full, so results that were cut
        // are covered as well.
        if (random() % 2 == 0) {
            number += u",";
            number.push_back(static_cast<char16_t>(DigitChar(static_cast<int>(random() % from))));
        }
        // The separator is left at its default comma, which the searches for a comma in the result
        // below depend on.
        const Explanation e =
            Explain(FromAscii(std::to_string(from)), FromAscii(std::to_string(to)), number);
        ASSERT_EQ(CheckAnswer(e, e.result).kind, VerdictKind::Right) << ToUtf8(number);

        Text changed = e.result;
        // Any position of the result may be drawn, the comma included. Such a round is skipped,
        // since a comma has no digit value to change.
        const std::size_t at = random() % changed.size();
        if (changed[at] == u',') {
            continue;
        }
        const int digit = DigitValue(changed[at]);
        // The shift lies between 1 and to - 1, so modulo the base it never gives the old digit
        // back. In base 16, digit C with a drawn 5 becomes (12 + 1 + 5) % 16 = 2; in base 2 the
        // drawn part is 0 and the digit simply flips.
        changed[at] = static_cast<char16_t>(
            DigitChar((digit + 1 + static_cast<int>(random() % (to - 1))) % to));
        const AnswerVerdict verdict = CheckAnswer(e, changed);
        const std::string says =
            ToUtf8(number) + " → " + ToUtf8(changed) + ": " + ToUtf8(VerdictLine(verdict));
        ASSERT_EQ(verdict.kind, VerdictKind::Wrong) << says;
        // Taken from the unchanged result, yet valid for both texts, because replacing a digit
        // moves nothing.
        const std::size_t comma = e.result.find(u',');
        // A leading zero changed, or a slip recognised, may say it otherwise; a plain wrong digit
        // is found where it stands.
        if (verdict.slip == Slip::None && verdict.firstWrong && (at != 0 || changed[0] != u'0')) {
            // Turns a position in the text into a place within its part. In 11001,011 the comma is
            // at 5, so position 7 becomes fraction index 7 - 5 - 1 = 1, and position 3 stays
            // integer index 3.
            const bool inFraction = comma != Text::npos && at > comma;
            EXPECT_EQ(verdict.firstWrong->fraction, inFraction) << says;
            EXPECT_EQ(verdict.firstWrong->index, inFraction ? at - comma - 1 : at) << says;
        }
    }
}

// Whatever is typed or piped in gets a verdict in words, and never a crash: digits of every
// base, separators, brackets, signs, blanks and letters beyond F, in any order.
TEST(AnswerCheckConversion, AnyTextGetsAVerdict) {
    std::mt19937 random(2026);
    // Each character here is a single UTF-16 unit, the Cyrillic letter too, so drawing by index
    // cannot split one in half.
    const std::u16string_view alphabet = u"0123456789ABCDEFabcdef,.()-+ GЖ";
    // Built once, as the rounds only vary the answer. They differ in how the solution goes: a
    // ladder with a column, a decimal sum that is rounded, groups of bits, plain zero, and a
    // fraction that never ends.
    const Explanation explanations[] = {Explain(u"10", u"2", u"25,375"),
                                        Explain(u"3", u"10", u"0,1"), Explain(u"16", u"2", u"2D,8"),
                                        Explain(u"2", u"16", u"0"), Explain(u"10", u"16", u"0,7")};
    for (int round = 0; round < 5000; ++round) {
        Text answer;
        // Lengths from 0 to 13, so an empty answer occurs and must get a line as well.
        const auto length = random() % 14;
        for (std::size_t i = 0; i < length; ++i) {
            answer.push_back(alphabet[random() % alphabet.size()]);
        }
        const Explanation& e = explanations[random() % std::size(explanations)];
        const AnswerVerdict verdict = CheckAnswer(e, answer);
        ASSERT_FALSE(verdict.lines.empty()) << ToUtf8(answer);
        // Both kinds of failed answer have to carry the right result, even if the typed text could
        // not be read as a number.
        if (verdict.kind == VerdictKind::Wrong || verdict.kind == VerdictKind::NotANumber) {
            EXPECT_EQ(verdict.rightAnswer, e.result) << ToUtf8(answer);
        }
        // A marked step is one the sheet has.
        if (verdict.mark) {
            // The mark's numbers count steps of this explanation's solution, so the sheet has to
            // be built from the same one.
            EXPECT_FALSE(sheet::BuildSheet(e, verdict.mark).blocks.empty());
        }
    }
}

// Each F is 1111 in binary, so 250,000 of them make exactly 1,000,000 ones, and the expected
// answer is known without a second conversion.
TEST(AnswerCheckConversion, AMillionDigitsAreChecked) {
    const Text number(250'000, u'F');
    const Explanation e = Explain(u"16", u"2", number);
    Text answer(1'000'000, u'1');
    EXPECT_EQ(CheckAnswer(e, answer).kind, VerdictKind::Right);
    // The number has no comma, so the position in the text is also the index the verdict must
    // report.
    answer[700'000] = u'0';
    const AnswerVerdict wrong = CheckAnswer(e, answer);
    ASSERT_EQ(wrong.kind, VerdictKind::Wrong);
    ASSERT_TRUE(wrong.firstWrong);
    EXPECT_EQ(wrong.firstWrong->index, 700'000U);
    // The verdict stays a few short lines however long the numbers.
    EXPECT_LT(VerdictLine(wrong).size(), 1000U);

    // A third in base 2 is 0,010101…, and its result is cut after six digits. The answer of a
    // million zeros is far longer than that and already differs at the second digit.
    const Explanation third = Explain(u"3", u"2", u"0,1");
    const Text longFraction = u"0," + Text(1'000'000, u'0');
    EXPECT_EQ(CheckAnswer(third, longFraction).kind, VerdictKind::Wrong);
}

// The overload that takes a request converts the number itself, so its outcome is either a
// Rejection or a CheckedAnswer. A is no digit of base 10, which rejects the request before the
// answer can matter.
TEST(AnswerCheckConversion, ARejectedRequestGetsItsRejection) {
    const auto checked = CheckAnswer(ConvertRequest{u"10", u"2", u"1A"}, u"1");
    EXPECT_TRUE(std::holds_alternative<Rejection>(checked));
    const auto good = CheckAnswer(ConvertRequest{u"10", u"2", u"25"}, u"11001");
    // Ends the test on the wrong alternative, since std::get would throw on the next line.
    ASSERT_TRUE(std::holds_alternative<CheckedAnswer>(good));
    EXPECT_EQ(std::get<CheckedAnswer>(good).verdict.kind, VerdictKind::Right);
}

// ---- The marked step on the sheet --------------------------------------------------------------

std::vector<std::string> MarkedTexts(const sheet::Sheet& sheet) {
    // Blocks and cells are visited in their stored order, and the expected lists depend on it.
    std::vector<std::string> texts;
    for (const sheet::Block& block : sheet.blocks) {
        for (const sheet::Cell& cell : block.cells) {
            if (cell.marked) {
                std::string text;
                // A cell's text can be split into several runs. They are joined so that one marked
                // cell gives one entry.
                for (const sheet::Run& run : cell.runs) {
                    text += run.text;
                }
                texts.push_back(text);
            }
        }
    }
    return texts;
}

// Like CheckCase, but about the sheet: the row's answer must be one whose verdict marks a step,
// and the verdict's other fields are not compared here.
struct MarkCase {
    const char* name;
    const char16_t* oldBase;
    const char16_t* newBase;
    const char16_t* number;
    const char16_t* answer;
    std::vector<std::string> marked; // the texts of the marked cells, in sheet order
    const char* inText;              // the text view shows the step boxed
};

class MarkedStepTest : public testing::TestWithParam<MarkCase> {};

// Takes the mark through the whole path, from the typed answer to the verdict, then to the cells
// of the sheet and to the boxed text.
TEST_P(MarkedStepTest, TheSheetMarksTheStep) {
    const MarkCase& c = GetParam();
    const Explanation e = Explain(c.oldBase, c.newBase, c.number);
    const AnswerVerdict verdict = CheckAnswer(e, c.answer);
    // Everything below is about the mark, so a verdict without one ends the row here, with its own
    // words as the message.
    ASSERT_TRUE(verdict.mark) << ToUtf8(VerdictLine(verdict));
    const sheet::Sheet marked = sheet::BuildSheet(e, verdict.mark);
    EXPECT_EQ(MarkedTexts(marked), c.marked);
    EXPECT_NE(sheet::RenderText(marked).find(c.inText), std::string::npos)
        << sheet::RenderText(marked);
    // The same explanation laid out without a mark must have no marked cell, which shows that the
    // marks above came from the verdict alone.
    EXPECT_TRUE(MarkedTexts(sheet::BuildSheet(e)).empty());
}

// The marked texts follow the sheet and not the answer. For the reversed 25 they are the
// remainders of 25, 12, 6, 3 and 1, read downwards as 1, 0, 0, 1, 1. A group is marked together
// with its digit, and which of the two comes first depends on the direction: 1101 then D into base
// 16, D then 1101 into base 2.
const MarkCase kMarkCases[] = {
    // 25 = 12·2 + 1, 12 = 6·2 + 0: the fourth digit is the remainder 0 of 12.
    {"ladder_remainder", u"10", u"2", u"25", u"11011", {"0"}, "[0]"},
    {"ladder_last_quotient", u"10", u"2", u"25", u"1001", {"1"}, "[1]"},
    {"ladder_reversed", u"10", u"2", u"25", u"10011", {"1", "0", "0", "1", "1"}, "[1]"},
    // 0,375·2 = 0,75; 0,75·2 = 1,5; 0,5·2 = 1,0: the third row.
    {"column_third_row", u"10", u"2", u"25,375", u"11001,01", {"1", "0"}, "[1]"},
    {"bit_group", u"2", u"16", u"101101,1", u"2C,8", {"1101", "D"}, "[1101]"},
    {"source_digit_group", u"16", u"2", u"2D", u"101001", {"D", "1101"}, "[1101]"},
    {"expanded_term", u"2", u"10", u"1101", u"12", {"0", "1"}, "[1]"},
};

// The row's name becomes part of the test's name, so it has to be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, MarkedStepTest, testing::ValuesIn(kMarkCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace radixel
