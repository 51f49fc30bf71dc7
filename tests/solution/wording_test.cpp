// What the sheet says, sentence by sentence, where it was once untrue of its case or set against
// the school's way of writing: each row a conversion, what its sheet must say and what it must
// never say.

#include "engine/text.h"
#include "explained.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace radixel::sheet {
namespace {

// The no-break space the sheet puts where a line must not break. In UTF-8 it takes two bytes, so
// code that replaces it has to use its size and not count it as one character.
constexpr std::string_view kNoBreak = "\u00A0";

// Makes every no-break space an ordinary one, so that the rows below can be written with plain
// blanks. Line breaks stay, which lets a row pin the end of a line with "\n". The typesetting
// tests skip this step, because the kind of blank is what they check.
std::string Spaced(std::string text) {
    // The search resumes at the blank just written, which no longer matches, so the loop moves on
    // and two no-break spaces in a row are both found.
    for (std::size_t at = text.find(kNoBreak); at != std::string::npos;
         at = text.find(kNoBreak, at)) {
        text.replace(at, kNoBreak.size(), " ");
    }
    return text;
}

// Takes the bases and the number as texts, the way they are typed, and builds the sheet from the
// explanation of that conversion.
Sheet SheetOf(const Text& oldBase, const Text& newBase, const Text& number,
              char16_t separator = u',') {
    return BuildSheet(testing_explained::Explain(oldBase, newBase, number, separator).explanation);
}

// One row of the table. Rows are filled by position, so a field put in the middle would shift the
// values of every row; the separator stands last, with a default, so that a row names it only when
// it differs.
struct WordingCase {
    const char* name;
    const char16_t* oldBase;
    const char16_t* newBase;
    // Owns its characters, unlike the bases, which point at literals: some rows join their number
    // from Repeated() at run time.
    std::u16string number;
    // Fragments that must each occur somewhere in the text; their order and number of occurrences
    // are not checked.
    std::vector<std::string> says;
    // Fragments that may occur nowhere in the whole sheet, headings and notes included, so a short
    // one such as "^" bans the character everywhere. An empty list checks nothing.
    std::vector<std::string> never;
    // The separator the conversion is asked to use, which need not be the one in the number: the
    // last row types "1100,11" with a point here and still expects "1100,11₂ = 12,75₁₀".
    char16_t separator = u',';
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WordingCase; without it a failing row would be printed as raw bytes.
void PrintTo(const WordingCase& c, std::ostream* os) {
    *os << c.name;
}

class WordingTest : public testing::TestWithParam<WordingCase> {};

TEST_P(WordingTest, SaysWhatIsTrueOfItsCase) {
    const WordingCase& c = GetParam();
    const std::string text =
        Spaced(RenderText(SheetOf(c.oldBase, c.newBase, c.number, c.separator)));
    // EXPECT and not ASSERT, so that one run reports every wrong sentence of a row, each with the
    // full text.
    for (const std::string& says : c.says) {
        EXPECT_NE(text.find(says), std::string::npos) << "missing: " << says << "\nin:\n" << text;
    }
    for (const std::string& never : c.never) {
        EXPECT_EQ(text.find(never), std::string::npos) << "says: " << never << "\nin:\n" << text;
    }
}

// The parentheses matter: braces would choose the initializer-list constructor and take the count
// for a character. Repeated(u'0', 49) + u"1" after a comma puts the one in the 50th place, which
// in base 3 is 3^-50.
std::u16string Repeated(char16_t c, std::size_t count) {
    return std::u16string(count, c);
}

// The last argument turns a row's name into part of the test's name, so names must be unique and
// hold only letters, digits and underscores. Several rows sit just beside a limit: 2^66 has 20
// digits and is shown whole, 2^67 has 21 and is cut; 2^-30 is about 9.3·10^-10, below the 10^-8
// threshold, so no hexadecimal digit is written after the comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordingTest,
    testing::Values(
        WordingCase{"the_task_and_its_route",
                    u"10",
                    u"2",
                    u"25,375",
                    {"Задача\n  Перевести число 25,375 из десятичной системы счисления в двоичную.",
                     "План: целую часть делим на 2 уголком, дробную часть умножаем на 2 столбиком",
                     "4. Проверка\n  Переводим ответ обратно в десятичную систему развёрнутой "
                     "записью:",
                     "Получили исходное число: ответ верен."},
                    {}},
        // 2^140 + 1/2: 43 integer digits and one place, exact, not "≈…,500000000000000…".
        WordingCase{"an_exact_value_is_written_exactly",
                    u"2",
                    u"10",
                    u"1" + Repeated(u'0', 140) + u",1",
                    {"= 1393796574908163946345982392040522594123776,5₁₀\n"},
                    {"≈", "…,5"}},
        WordingCase{"kept_digits_in_full_when_rounded_up",
                    u"10",
                    u"10",
                    u"999999999999999,5",
                    {"следующая цифра 5 ≥ 5, поэтому последнюю из них увеличиваем на 1, а все "
                     "следующие отбрасываем: 1000000000000000."},
                    {": 1.\n"}},
        WordingCase{"kept_digits_in_full_when_rounded_down",
                    u"10",
                    u"10",
                    u"1,000000000000003",
                    {"следующая цифра 3 < 5, поэтому эти цифры оставляем как есть, а все "
                     "следующие отбрасываем: 100000000000000."},
                    {"её и все дальше"}},
        // 2^66 has 20 digits: every cell of its ladder holds its number whole.
        WordingCase{"no_note_on_ends_where_every_cell_is_whole",
                    u"10",
                    u"2",
                    u"73786976294838206464",
                    {"−73786976294838206464"},
                    {"Длинные числа"}},
        WordingCase{"the_note_on_ends_where_a_cell_is_cut",
                    u"10",
                    u"2",
                    u"147573952589676412928",
                    {"Длинные числа в уголке показаны первыми и последними цифрами."},
                    {}},
        // 2^-10001: ten thousand and one decimal places and no period.
        WordingCase{"a_fraction_that_ends_has_no_period",
                    u"2",
                    u"10",
                    u"0," + Repeated(u'0', 10000) + u"1",
                    {"— в дробной части 10001 цифра."},
                    {"до периода", "знак"}},
        WordingCase{"the_bound_at_the_threshold_is_the_real_one",
                    u"10",
                    u"2",
                    u"0,5000000001",
                    {"Погрешность не больше 10⁻⁸·2⁻¹ = 0,000000005.",
                     "на 0,5000000001 − 0,5 = 0,0000000001₁₀"},
                    {"меньше 2⁻¹", "Ошибка"}},
        WordingCase{"the_bit_groups_say_why_the_digits_stop",
                    u"2",
                    u"8",
                    u",000000000000000000001",
                    {"В ответ идут только первые 6 цифр после запятой, остальные отбрасываем без "
                     "округления: 0,000000₈."},
                    {}},
        WordingCase{"the_bit_groups_stop_at_the_threshold",
                    u"2",
                    u"16",
                    u"," + Repeated(u'0', 29) + u"1",
                    {"Цифры после запятой, начиная с 1-й, вместе дают не больше 10⁻⁸: их не "
                     "пишем, ответ 0,₁₆."},
                    {}},
        WordingCase{
            "triads_and_tetrads",
            u"16",
            u"8",
            u"D7",
            {"каждая цифра — 4 двоичные цифры (тетрада)", "группы по 3 двоичные цифры (триады)"},
            {}},
        // 3^-50 in decimal, and its period of about 8·10^22 digits: powers raised, never "^".
        WordingCase{"powers_in_running_text_are_raised",
                    u"3",
                    u"10",
                    u"0," + Repeated(u'0', 49) + u"1",
                    {"≈ 1,39295556909853…·10⁻²⁴₁₀", "период из ≈7,97·10²² цифр."},
                    {"^"}},
        WordingCase{"digits_are_counted_as_digits",
                    u"10",
                    u"2",
                    Repeated(u'7', 100),
                    {"(100 цифр)"},
                    {"знак"}},
        WordingCase{"no_base_under_a_common_fraction",
                    u"3",
                    u"2",
                    u"1,1",
                    {"= 1 + 1/3 = 1 1/3\n", "Значит, точно: 1/3 = 0,(01)₂."},
                    {"1/3₁₀"}},
        WordingCase{"rows_are_named_by_what_they_hold",
                    u"10",
                    u"2",
                    u"0,1",
                    {"После 5-го умножения дробная часть снова 0,2, как после 1-го умножения"},
                    {"строке", "Дробная часть точно", "Ошибка"}},
        WordingCase{"a_lone_separator_has_no_digits_to_place",
                    u"2",
                    u"10",
                    u",",
                    {"В записи числа нет ни одной цифры, поэтому оно равно нулю: ,₂ = 0₁₀."},
                    {"Над каждой цифрой"}},
        // A decimal number longer than a cell: never "…" and a full stop.
        WordingCase{"no_full_stop_after_an_ellipsis",
                    u"10",
                    u"3",
                    u"0," + Repeated(u'3', 90),
                    {"Перевести число 0,33333"},
                    {"….", "… ."}},
        WordingCase{"the_number_echoed_as_typed",
                    u"16",
                    u"2",
                    u"ff",
                    {"Перевести число ff из шестнадцатеричной системы счисления в двоичную.",
                     "ff₁₆ = 11111111₂"},
                    {}},
        WordingCase{"the_typed_comma_and_one_separator_under_a_point_locale",
                    u"2",
                    u"10",
                    u"1100,11",
                    {"1100,11₂ = 12,75₁₀", "В поле «Результат» это число записано как 12.75"},
                    {"12.75₁₀", ".75 ", ".75\n"},
                    u'.'}),
    [](const testing::TestParamInfo<WordingCase>& row) { return std::string(row.param.name); });

// The sheet's own line breaks: a dash or a sign never starts a line, a one-letter word never ends
// one, and a sum the builder breaks repeats its sign on the next line.
TEST(TypesettingTest, KeepsDashesAndSignsFromStartingALine) {
    const std::string text = RenderText(SheetOf(u"2", u"10", u"11111111111,1"));
    EXPECT_EQ(text.find(" — "), std::string::npos) << text;
    // Proves that the sheet has a dash at all; without one the check above would pass on nothing.
    // The pair for "в" below works the same way.
    EXPECT_NE(text.find("\u00A0— "), std::string::npos) << text;
    EXPECT_EQ(text.find(" в "), std::string::npos) << text;
    EXPECT_NE(text.find(" в\u00A0"), std::string::npos) << text;
    // Twelve terms: the first line of the sum ends in "+", the next one begins with it.
    const std::size_t broken = text.find("\u00A0+\n  + ");
    // Stops here if the sum was not broken, since the next check would then hold without having
    // looked at a broken line.
    ASSERT_NE(broken, std::string::npos) << text;
    // A plus at the end of a line must hang on its term by a no-break space, not by an ordinary
    // one.
    EXPECT_EQ(text.find(" +\n"), std::string::npos) << text;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        // Six bytes are enough for the two blanks of the indent and a dash, which takes three in
        // UTF-8. After a final line break at + 1 equals the size, and substr gives an empty string
        // instead of throwing.
        const std::string start = text.substr(at + 1, 6);
        EXPECT_FALSE(start.starts_with("  —") || start.starts_with("  =")) << text;
    }
}

// Every power is a raised run, in the formulas and in the words alike.
TEST(TypesettingTest, PowersAreSuperscriptRunsEverywhere) {
    // The three inputs are 3^-50, a decimal 0,1 going to binary, and 16^-6.
    for (const Sheet& sheet : {SheetOf(u"3", u"10", u"0," + Repeated(u'0', 49) + u"1"),
                               SheetOf(u"10", u"2", u"0,1"), SheetOf(u"16", u"10", u",000001")}) {
        for (const Block& block : sheet.blocks) {
            // A copy, so that the runs of the cells can be added and one loop can check both
            // without changing the sheet.
            std::vector<Runs> texts = block.lines;
            for (const Cell& cell : block.cells) {
                texts.push_back(cell.runs);
            }
            for (const Runs& runs : texts) {
                // The qualifier is needed: the test body is a member of a class derived from
                // testing::Test, whose own Run would hide the type. The local variable sheet does
                // not interfere, as only namespaces and types are looked up before "::".
                for (const sheet::Run& run : runs) {
                    // The runs are checked and not the rendered text, where a raised power also
                    // reads as "10⁻⁸" and could not be told from superscript characters typed into
                    // a normal run.
                    if (run.script == Script::Normal) {
                        EXPECT_EQ(run.text.find('^'), std::string::npos) << run.text;
                        EXPECT_EQ(run.text.find("⁻"), std::string::npos) << run.text;
                        // Stands in for the raised digits: the 10⁻²⁴ in the sheet of 3^-50 would
                        // show both the minus and this four if it were written as plain
                        // characters.
                        EXPECT_EQ(run.text.find("⁴"), std::string::npos) << run.text;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace radixel::sheet
