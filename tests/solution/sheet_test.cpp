/*
 * Runs number conversions through Explain, lays the resulting Explanation out with BuildSheet, and
 * checks the Sheet twice over: as a grid of cells, rules and arrows, and as the text RenderText
 * makes of it. A table of worked conversions fixes titles, cells and sentences, and further tests
 * look at the geometry of the division ladder, the multiplication column, every pair of bases and
 * numbers of a hundred thousand digits. The last tests skip the conversion and hand RenderText
 * blocks built by hand. Expected strings are typed with ordinary spaces, so sheet text goes
 * through Spaced or Plain before it is compared. The random inputs come from fixed seeds.
 */
#include "engine/convertcommand.h"
#include "engine/decimal.h"
#include "engine/radix.h"
#include "explained.h"
#include "solution/explanation/explanation.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"
#include "testing/rowname.h"

#include <algorithm>
#include <gmpxx.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace radixel::sheet {
namespace {

// Narrows the shared helper's result to its explanation, the part BuildSheet takes. The qualified
// call matters: an unqualified Explain here would find this function and recurse. The default
// separator is the comma, so a test passes one only when it plays a locale with a point.
Explanation Explain(const Text& oldBase, const Text& newBase, const Text& number,
                    char16_t separator = u',') {
    return testing_explained::Explain(oldBase, newBase, number, separator).explanation;
}

// No-break spaces, where the sheet keeps a sign or a dash from starting a line, read as spaces.
std::string Spaced(std::string text) {
    // U+00A0 takes two bytes in UTF-8, hence the length 2 in the replacement. The search resumes
    // at the place just replaced, so two no-break spaces in a row are both caught.
    for (std::size_t at = text.find("\u00A0"); at != std::string::npos;
         at = text.find("\u00A0", at)) {
        text.replace(at, 2, " ");
    }
    return text;
}

// For comparisons that ignore which kind of space was used. Tests of the exact drawing call
// RenderText directly.
std::string SpacedText(const Sheet& sheet) {
    return Spaced(RenderText(sheet));
}

// The text of a cell as the runs spell it, a superscript after "^", a subscript after "_".
std::string Plain(const Runs& runs) {
    std::string text;
    for (const Run& run : runs) {
        // The mark goes before the run, once per run: the runs "19", subscript "10", " = 10011",
        // subscript "2" give "19_10 = 10011_2". A superscript split over two runs would therefore
        // show two "^".
        text += run.script == Script::Super ? "^" : run.script == Script::Sub ? "_" : "";
        text += run.text;
    }
    return Spaced(text);
}

// Matches the place where a cell starts, so a cell that spans several columns is found by its
// first column only. The result points into block.cells and is valid only while the block lives
// and its cells are not moved; null means that no cell starts there.
const Cell* CellAt(const Block& block, int row, int column) {
    const auto found = std::find_if(block.cells.begin(), block.cells.end(), [&](const Cell& c) {
        return c.row == row && c.column == column;
    });
    return found == block.cells.end() ? nullptr : &*found;
}

// Goes into the failure message when the number of blocks is wrong, to show which step is missing
// or extra.
std::string Titles(const Sheet& sheet) {
    std::string titles;
    for (const Block& block : sheet.blocks) {
        titles += block.title + "\n";
    }
    return titles;
}

// ---- A table of sheets ----------------------------------------------------------------------

struct CellCheck {
    // Index into sheet.blocks. The task stands at 0, so the first step of the solution is 1.
    std::size_t block;
    int row;
    int column;
    // Spelled as Plain spells it, with "^" or "_" before a raised or lowered run, unlike the
    // strings of SheetCase::text, which use the ready superscript and subscript characters of
    // RenderText.
    const char* text;
    // Left out where the tone is not the point of the row; the test then compares the text alone.
    std::optional<Tone> tone = std::nullopt;
};

// One conversion and what its sheet must show. Cells may be listed sparsely, since only those
// named are looked at, but the titles must be complete.
struct SheetCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    const char16_t* oldBase;
    const char16_t* newBase;
    const char16_t* number;
    // The decimal separator of the locale, which may differ from the one typed in the number:
    // "locale_point_in_decimal_text" types "0,5" under a point.
    char16_t separator;
    std::vector<const char*> titles; // every block's title, in order
    std::vector<CellCheck> cells;
    std::vector<const char*> text; // each must appear in the sheet's text, in this order
};

// GoogleTest finds this overload through the namespace of SheetCase, so it must stay beside the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetTest : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetTest, LaysTheStepsOutAsTheClassroomWritesThem) {
    const SheetCase& c = GetParam();
    const Sheet sheet = BuildSheet(Explain(c.oldBase, c.newBase, c.number, c.separator));
    const std::string text = SpacedText(sheet);

    // Has to stop the test on a mismatch, because the loop below indexes the sheet's blocks by the
    // number of expected titles and would run past the end of a shorter sheet.
    ASSERT_EQ(sheet.blocks.size(), c.titles.size()) << Titles(sheet);
    for (std::size_t i = 0; i < c.titles.size(); ++i) {
        EXPECT_EQ(Spaced(sheet.blocks[i].title), c.titles[i]);
    }
    for (const CellCheck& check : c.cells) {
        // The bounds-checked access turns a wrong block index in the table into a reported
        // exception instead of a read outside the vector.
        const Block& block = sheet.blocks.at(check.block);
        const Cell* cell = CellAt(block, check.row, check.column);
        // Ends the test before the null pointer is used below, and prints the whole sheet so the
        // cell can be looked for by eye.
        ASSERT_NE(cell, nullptr) << "no cell at " << check.row << "," << check.column << " of "
                                 << block.title << "\n"
                                 << text;
        EXPECT_EQ(Plain(cell->runs), check.text) << check.row << "," << check.column;
        if (check.tone) {
            EXPECT_EQ(cell->tone, *check.tone) << check.row << "," << check.column;
        }
    }
    // The search for a string starts where the previous match ended. That enforces the order and
    // makes a repeated string need two occurrences: the binary to hex row lists "101101,1₂ =
    // 2D,8₁₆" twice, once for the grouping step and once for the answer.
    std::size_t at = 0;
    for (const char* expected : c.text) {
        const std::size_t found = text.find(expected, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << expected << "\nin:\n"
                                            << text;
        at = found + std::string(expected).size();
    }
}

constexpr const char* kAnswer = "Ответ";

// In the column of multiplications the starting fraction is on row 0 and the result of the n-th
// multiplication on row 2n, with the produced digit in column 0 and the new fraction in column 1.
// For 0,375 times 2 that gives 0|75 on row 2, 1|5 on row 4 and 1|0 on row 6, so column 0 reads
// 011. The odd rows are for the multiplier, as "× 2" on row 1 shows.
INSTANTIATE_TEST_SUITE_P(
    Routes, SheetTest,
    testing::Values(
        SheetCase{"ladder_19_to_2",
                  u"10",
                  u"2",
                  u"19",
                  u',',
                  {"Задача", "1. Целая часть: деление на 2 уголком", "2. Ответ", "3. Проверка"},
                  {{1, 0, 0, "19"},
                   {1, 0, 1, "2"},
                   {1, 1, 0, "−18"},
                   {1, 2, 0, "1", Tone::Read},
                   {1, 1, 1, "9"},
                   {1, 1, 2, "2"},
                   {1, 2, 1, "−8"},
                   {1, 3, 1, "1", Tone::Read},
                   {1, 2, 2, "4"},
                   {1, 4, 3, "−2"},
                   {1, 5, 3, "0", Tone::Read},
                   // The last quotient, below the base, is the top digit.
                   {1, 4, 4, "1", Tone::Read},
                   {2, 0, 0, "19_10 = 10011_2", Tone::Answer}},
                  {"читаем их от последнего частного к первому остатку: 19₁₀ = 10011₂.",
                   "Ответ точный."}},
        SheetCase{"ladder_and_column_25p375_to_2",
                  u"10",
                  u"2",
                  u"25,375",
                  u',',
                  {"Задача", "1. Целая часть: деление на 2 уголком",
                   "2. Дробная часть: умножение на 2 столбиком", "3. Ответ", "4. Проверка"},
                  {{1, 0, 0, "25"},
                   {1, 1, 1, "12"},
                   {1, 2, 2, "6"},
                   {2, 0, 0, "0,"},
                   {2, 0, 1, "375"},
                   {2, 1, 1, "× 2"},
                   {2, 2, 0, "0", Tone::Read},
                   {2, 2, 1, "75"},
                   {2, 4, 0, "1", Tone::Read},
                   {2, 4, 1, "5"},
                   {2, 6, 0, "1", Tone::Read},
                   {2, 6, 1, "0"}},
                  {"25₁₀ = 11001₂.", "Дробная часть стала равна 0: дробь конечная",
                   "Читаем цифры слева от черты сверху вниз: 0,011₂.", "25,375₁₀ = 11001,011₂",
                   "Точная запись: 11001,011₂", "Ответ точный."}},
        SheetCase{"period_of_a_tenth_in_binary",
                  u"10",
                  u"2",
                  u"0,1",
                  u',',
                  {"Задача", "1. Целая часть: деление на 2 уголком",
                   "2. Дробная часть: умножение на 2 столбиком", "3. Ответ", "4. Проверка"},
                  {// Fraction rows 1 to 7: 0,1 0,2 0,4 0,8 0,6 0,2 0,4.
                   {2, 0, 1, "1", Tone::Normal},
                   {2, 2, 1, "2", Tone::Period},
                   {2, 4, 1, "4", Tone::Normal},
                   {2, 8, 1, "6", Tone::Normal},
                   {2, 10, 1, "2", Tone::Period},
                   {2, 12, 1, "4", Tone::Normal},
                   {2, 12, 0, "0", Tone::Read}},
                  {"Целая часть равна 0, в системе с основанием 2 она тоже 0.",
                   "Записано 6 цифр: дальше не пишем — цифры отбрасываем, а не округляем.",
                   "После 5-го умножения дробная часть снова 0,2, как после 1-го умножения: "
                   "дальше цифры повторяются, период 0011.",
                   "Значит, точно: 0,1₁₀ = 0,0(0011)₂.", "0,1₁₀ = 0,000110₂",
                   "Точная запись: 0,0(0011)₂",
                   "Ответ обрезан: после запятой 6 цифр, остальные отброшены без округления. "
                   "Погрешность меньше 2⁻⁶ = 0,015625."}},
        SheetCase{"expanded_form_1Ap8_to_10",
                  u"16",
                  u"10",
                  u"1A,8",
                  u',',
                  {"Задача", "1. Перевод в десятичную систему: развёрнутая запись", "2. Ответ",
                   "3. Проверка"},
                  {{1, 0, 0, "1", Tone::Muted},
                   {1, 0, 1, "0", Tone::Muted},
                   {1, 0, 3, "−1", Tone::Muted},
                   {1, 1, 0, "1"},
                   {1, 1, 1, "A"},
                   {1, 1, 2, ","},
                   {1, 1, 3, "8"}},
                  {"1A,8₁₆ = 1·16¹ + 10·16⁰ + 8·16⁻¹ = 16 + 10 + 0,5 = 26,5₁₀", "1A,8₁₆ = 26,5₁₀",
                   "Ответ точный."}},
        SheetCase{"expanded_form_drops_the_zeros_of_a_long_number",
                  u"2",
                  u"10",
                  u"10000000000000000000001",
                  u',',
                  {"Задача", "1. Перевод в десятичную систему: развёрнутая запись", "2. Ответ",
                   "3. Проверка"},
                  {{1, 0, 0, "22"}, {1, 0, 22, "0"}},
                  {"10000000000000000000001₂ = 1·2²² + 1·2⁰ = 4194305₁₀",
                   "Нулевые слагаемые (их 21) не пишем."}},
        SheetCase{"bit_groups_binary_to_hex",
                  u"2",
                  u"16",
                  u"101101,1",
                  u',',
                  {"Задача", "1. Из 2 в 16: группы по 4 двоичные цифры (тетрады)", "2. Ответ",
                   "3. Проверка"},
                  {{1, 0, 0, "0010"},
                   {1, 0, 1, "1101"},
                   {1, 0, 2, ","},
                   {1, 0, 3, "1000"},
                   {1, 1, 0, "2", Tone::Read},
                   {1, 1, 1, "D", Tone::Read},
                   {1, 1, 3, "8", Tone::Read}},
                  {"101101,1₂ = 2D,8₁₆", "101101,1₂ = 2D,8₁₆", "Ответ точный."}},
        SheetCase{"bit_groups_hex_to_octal_through_binary",
                  u"16",
                  u"8",
                  u"D7",
                  u',',
                  {"Задача", "1. Из 16 в 2: каждая цифра — 4 двоичные цифры (тетрада)",
                   "2. Из 2 в 8: группы по 3 двоичные цифры (триады)", "3. Ответ", "4. Проверка"},
                  {{1, 0, 0, "D"},
                   {1, 1, 0, "1101"},
                   {1, 1, 1, "0111"},
                   {2, 0, 0, "011"},
                   {2, 0, 1, "010"},
                   {2, 0, 2, "111"},
                   {2, 1, 0, "3"},
                   {2, 1, 1, "2"},
                   {2, 1, 2, "7"}},
                  {"Основание 16 = 2⁴", "D7₁₆ = 11010111₂", "11010111₂ = 327₈", "D7₁₆ = 327₈"}},
        SheetCase{"bit_groups_octal_fraction_to_hex",
                  u"8",
                  u"16",
                  u"17,7",
                  u',',
                  {"Задача", "1. Из 8 в 2: каждая цифра — 3 двоичные цифры (триада)",
                   "2. Из 2 в 16: группы по 4 двоичные цифры (тетрады)", "3. Ответ", "4. Проверка"},
                  {{2, 0, 0, "1111"}, {2, 0, 2, "1110"}, {2, 1, 2, "E"}},
                  {"17,7₈ = 1111,111₂", "1111,111₂ = F,E₁₆"}},
        SheetCase{"bit_groups_cut_by_the_writer",
                  u"2",
                  u"8",
                  u",000000000000000000001",
                  u',',
                  {"Задача", "1. Из 2 в 8: группы по 3 двоичные цифры (триады)", "2. Ответ",
                   "3. Проверка"},
                  {{1, 0, 0, "0"}, {1, 0, 8, "001"}, {1, 1, 8, "1"}},
                  {"0,000000000000000000001₂ = 0,0000001₈",
                   "В ответ идут только первые 6 цифр после запятой, остальные отбрасываем без "
                   "округления: 0,000000₈.",
                   ",000000000000000000001₂ = 0,000000₈", "Точная запись: 0,0000001₈",
                   "Ответ обрезан: после запятой 6 цифр",
                   "Погрешность меньше 8⁻⁶ = 0,000003814697265625."}},
        SheetCase{"period_from_the_first_row_in_base_3",
                  u"10",
                  u"3",
                  u"0,2",
                  u',',
                  {"Задача", "1. Целая часть: деление на 3 уголком",
                   "2. Дробная часть: умножение на 3 столбиком", "3. Ответ", "4. Проверка"},
                  {{2, 0, 1, "2", Tone::Period},
                   {2, 2, 1, "6", Tone::Normal},
                   {2, 8, 1, "2", Tone::Period},
                   {2, 2, 0, "0", Tone::Read},
                   {2, 4, 0, "1", Tone::Read},
                   {2, 6, 0, "2", Tone::Read}},
                  {"После 4-го умножения дробная часть снова 0,2, как в начале: дальше цифры "
                   "повторяются, период 0121.",
                   "Значит, точно: 0,2₁₀ = 0,(0121)₃.", "0,2₁₀ = 0,012101₃",
                   "Точная запись: 0,(0121)₃", "3⁻⁶ = 1/729."}},
        SheetCase{"hex_digits_cut_after_six",
                  u"10",
                  u"16",
                  u"5,3",
                  u',',
                  {"Задача", "1. Целая часть: деление на 16 уголком",
                   "2. Дробная часть: умножение на 16 столбиком", "3. Ответ", "4. Проверка"},
                  {{1, 0, 0, "5", Tone::Read},
                   {2, 2, 0, "4", Tone::Read},
                   {2, 2, 1, "8", Tone::Period},
                   {2, 4, 0, "12 (C)", Tone::Read},
                   {2, 4, 1, "8", Tone::Period},
                   {2, 6, 1, "8", Tone::Normal}},
                  {"5 < 16: делить не нужно, целая часть — одна цифра 5.",
                   "Записано 6 цифр: дальше не пишем — цифры отбрасываем, а не округляем.",
                   "После 2-го умножения дробная часть снова 0,8, как после 1-го умножения",
                   "период C.", "Читаем цифры слева от черты сверху вниз: 0,4CCCCC₁₆.",
                   "5,3₁₀ = 5,4CCCCC₁₆", "Точная запись: 5,4(C)₁₆",
                   "Погрешность меньше 16⁻⁶ = 0,000000059604644775390625."}},
        SheetCase{"stop_at_the_threshold",
                  u"10",
                  u"2",
                  u"0,5000000001",
                  u',',
                  {"Задача", "1. Целая часть: деление на 2 уголком",
                   "2. Дробная часть: умножение на 2 столбиком", "3. Ответ", "4. Проверка"},
                  {{2, 0, 1, "5000000001"}, {2, 2, 0, "1", Tone::Read}, {2, 2, 1, "0000000002"}},
                  {"Осталась дробная часть 0,0000000002, это не больше 10⁻⁸: дальше цифры не "
                   "пишем.",
                   "0,5000000001₁₀ = 0,1₂", "Ответ обрезан: после запятой 1 цифра"}},
        SheetCase{"stop_at_the_threshold_before_any_digit",
                  u"10",
                  u"2",
                  u"0,000000001",
                  u',',
                  {"Задача", "1. Целая часть: деление на 2 уголком",
                   "2. Дробная часть: умножение на 2 столбиком", "3. Ответ", "4. Проверка"},
                  {{2, 0, 0, "0,"}, {2, 0, 1, "000000001"}},
                  {"Дробная часть 0,000000001, это не больше 10⁻⁸: дальше цифры не пишем.",
                   "0,000000001₁₀ = 0,₂", "Ответ обрезан: после запятой 0 цифр",
                   "Погрешность не больше 10⁻⁸ = 0,00000001."}},
        SheetCase{"long_decimal_fraction_by_its_exact_ends",
                  u"10",
                  u"2",
                  u"0,0000001234567890123456789012345678901234567890123",
                  u',',
                  {"Задача", "1. Целая часть: деление на 2 уголком",
                   "2. Дробная часть: умножение на 2 столбиком", "3. Ответ", "4. Проверка"},
                  {{2, 0, 1, "000000123456…234567890123"}, {2, 2, 1, "000000246913…469135780246"}},
                  {}},
        SheetCase{"remainders_above_nine_by_their_letter",
                  u"10",
                  u"16",
                  u"255",
                  u',',
                  {"Задача", "1. Целая часть: деление на 16 уголком", "2. Ответ", "3. Проверка"},
                  {{1, 0, 0, "255"},
                   {1, 0, 1, "16"},
                   {1, 1, 0, "−240"},
                   {1, 2, 0, "15 (F)", Tone::Read},
                   {1, 1, 1, "15 (F)", Tone::Read}},
                  {"255₁₀ = FF₁₆"}},
        SheetCase{"every_other_pair_goes_through_base_10",
                  u"3",
                  u"2",
                  u"1,1",
                  u',',
                  {"Задача", "1. Перевод в десятичную систему: развёрнутая запись",
                   "2. Целая часть: деление на 2 уголком",
                   "3. Дробная часть: умножение на 2 столбиком", "4. Ответ", "5. Проверка"},
                  {{3, 0, 0, "0"}, {3, 0, 1, "1/3", Tone::Period}, {3, 2, 1, "2/3"}},
                  {// A common fraction has no base written under it.
                   "1,1₃ = 1·3⁰ + 1·3⁻¹ = 1 + 1/3 = 1 1/3\n",
                   "1 < 2: делить не нужно, целая часть — одна цифра 1.",
                   "Точная запись: 1,(01)₂"}},
        SheetCase{"rounded_decimal_result",
                  u"3",
                  u"10",
                  u"1,2",
                  u',',
                  {"Задача", "1. Перевод в десятичную систему: развёрнутая запись",
                   "2. Запись в десятичной системе", "3. Ответ", "4. Проверка"},
                  {},
                  {"1,2₃ = 1·3⁰ + 2·3⁻¹ = 1 + 2/3 = 1 2/3\n",
                   "В ответ идут 15 значащих цифр: 166666666666666; следующая цифра 6 ≥ 5, "
                   "поэтому последнюю из них увеличиваем на 1, а все следующие отбрасываем: "
                   "166666666666667.",
                   "1,2₃ = 1,66666666666667₁₀", "Точная запись: 1,(6)₁₀",
                   "Ответ округлён до 15 значащих цифр. Погрешность не больше 0,5·10⁻¹⁴."}},
        SheetCase{"scientific_form",
                  u"16",
                  u"10",
                  u",000001",
                  u',',
                  {"Задача", "1. Перевод в десятичную систему: развёрнутая запись",
                   "2. Запись в десятичной системе", "3. Ответ", "4. Проверка"},
                  {{1, 0, 1, "−1"}, {1, 1, 0, ","}, {1, 1, 6, "1"}},
                  {"1·16⁻⁶ = 0,000000059604644775390625₁₀",
                   "в экспоненциальной форме: 5,96046447753906·10⁻⁸ = 5,96046447753906E-8.",
                   "Погрешность не больше 0,5·10⁻²²."}},
        SheetCase{"decimal_on_both_sides",
                  u"10",
                  u"10",
                  u"1000000000000000",
                  u',',
                  {"Задача", "1. Запись в десятичной системе", "2. Ответ", "3. Проверка"},
                  {},
                  {"Число уже записано в десятичной системе: 1000000000000000₁₀.", "1·10¹⁵ = 1E15.",
                   "1000000000000000₁₀ = 1E15₁₀", "Ответ точный."}},
        SheetCase{"locale_point_in_decimal_text",
                  u"10",
                  u"2",
                  u"0,5",
                  u'.',
                  {"Задача", "1. Целая часть: деление на 2 уголком",
                   "2. Дробная часть: умножение на 2 столбиком", "3. Ответ", "4. Проверка"},
                  // One separator on the whole sheet: the "," typed, whatever the locale's.
                  {{2, 0, 0, "0,"}, {2, 0, 1, "5"}},
                  {"0,5₁₀ = 0,1₂"}}),
    [](const testing::TestParamInfo<SheetCase>& row) { return std::string(row.param.name); });

TEST(SheetTest, LocalePointStaysInTheResultFieldAndOffTheSheet) {
    // Under a locale that writes "12.75" the sheet still writes every number with the ","
    // typed, so that no equation mixes the two, and says how the field shows the result.
    const std::string there = SpacedText(BuildSheet(Explain(u"10", u"2", u"12,75", u'.')));
    // The fraction of 12,75 is searched for with a point before it, which would betray any number
    // on the sheet written the locale's way.
    EXPECT_EQ(there.find('.' + std::string("75")), std::string::npos) << there;
    // First row of the multiplication column: whole part with its comma, the vertical line, then
    // the digits of the fraction.
    EXPECT_NE(there.find("0,│75"), std::string::npos) << there;
    EXPECT_NE(there.find("12,75₁₀ = 1100,11₂"), std::string::npos) << there;

    // The other direction, where the result itself has a fraction. The sheet keeps the comma in
    // its equation, and one sentence quotes the point form shown in the result field.
    const std::string back = SpacedText(BuildSheet(Explain(u"2", u"10", u"1100,11", u'.')));
    EXPECT_NE(back.find("1100,11₂ = 12,75₁₀"), std::string::npos) << back;
    EXPECT_NE(back.find("В поле «Результат» это число записано как 12.75"), std::string::npos)
        << back;
}

TEST(SheetTest, NegativeNumberIsConvertedByItsMagnitude) {
    // Calls ExplainConversion itself instead of the helper, so the request text, the exact value
    // and the result text are supplied separately and have to agree with each other.
    const ConvertRequest request{u"10", u"2", u"-0,1"};
    // GMP expects a fraction in lowest terms with a positive denominator, and this constructor
    // does not reduce. −1/10 and the −3/2 below already have that form; a value like −2/4 would
    // need canonicalize() first.
    const mpq_class value(-1, 10);
    const Sheet sheet =
        BuildSheet(ExplainConversion(request, {10, 2, value, ConvertFromDec(2, value)}));
    const std::string text = SpacedText(sheet);
    EXPECT_NE(text.find("Число отрицательное: переводим его модуль, а минус ставим перед "
                        "ответом."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("-0,1₁₀ = -0,000110₂"), std::string::npos) << text;
    // The column starts from 0,1 without the minus. Its six digits 0,000110₂ stand for 1/16 + 1/32
    // = 0,09375, which is the number subtracted from 0,1 in the check.
    EXPECT_NE(text.find("0,│1"), std::string::npos) << text;
    // The check compares magnitudes too.
    EXPECT_NE(text.find("на 0,1 − 0,09375 = 0,00625₁₀"), std::string::npos) << text;

    // −1,1₂ is −(1 + 1/2), that is −3/2. The result text comes from FloatToStr with a comma, to
    // match the typed number.
    const mpq_class binary(-3, 2);
    const Sheet back = BuildSheet(
        ExplainConversion({u"2", u"10", u"-1,1"}, {2, 10, binary, FloatToStr(binary, u',')}));
    const std::string backText = SpacedText(back);
    // The line breaks and the margin of two spaces are part of the pattern: they prove that the
    // expanded form fills a line of its own and carries no minus on either side.
    EXPECT_NE(backText.find("\n  1,1₂ = 1·2⁰ + 1·2⁻¹ = 1 + 0,5 = 1,5₁₀\n"), std::string::npos)
        << backText;
    EXPECT_NE(backText.find("-1,1₂ = -1,5₁₀"), std::string::npos) << backText;
}

// Whether the digits are regrouped does not hang on the number's length: every length around the
// width the digits are checked at, digits of either case, with a fraction or without.
TEST(SheetTest, BitGroupsAreChosenAlikeForShortAndLongNumbers) {
    // The standard fixes the output of mt19937 for a given seed, and the digits are picked with a
    // plain remainder, so the same numbers are tried on every platform.
    std::mt19937 random(29);
    const Text alphabet = u"0123456789abcdefABCDEF";
    for (const auto& [oldBase, newBase, base] :
         {std::tuple{u"16", u"2", 16}, std::tuple{u"2", u"16", 2}, std::tuple{u"8", u"4", 8},
          std::tuple{u"16", u"10", 16}}) {
        for (std::size_t length = 1; length <= 40; ++length) {
            // The leading 1 is a digit in every base used here and keeps the number from starting
            // with a zero. At length 1 it is the whole number.
            Text digits(1, u'1');
            while (digits.size() < length) {
                const char16_t c = alphabet[random() % alphabet.size()];
                // Draws again until the character is a digit of the base. In base 2 only 2 of the
                // 22 characters pass, about eleven draws for one digit, which is still cheap at 40
                // digits.
                if (DigitValue(c) < base) {
                    digits += c;
                }
            }
            // The pairs among 2, 4, 8 and 16 are regrouped, and 16 to 10 is the counterexample
            // that must not be. Wrapping newBase in Text compares the characters; two bare
            // pointers would compare addresses.
            const bool regrouped = Text(newBase) != u"10";
            for (const Text& number : {digits, digits + u"," + digits}) {
                EXPECT_EQ(UsesBitGroups(Explain(oldBase, newBase, number)), regrouped)
                    << ToUtf8(number);
            }
        }
    }
}

// ---- The ladder's geometry ------------------------------------------------------------------

mpz_class CellValue(const Block& block, int row, int column) {
    const Cell* cell = CellAt(block, row, column);
    if (cell == nullptr) {
        // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
        // and −1 is returned to let the caller carry on.
        ADD_FAILURE() << "no cell at " << row << "," << column;
        return -1;
    }
    std::string digits = Plain(cell->runs);
    // A remainder above nine is followed by its letter after a space, and only the decimal part is
    // a number. Without a space find gives npos and the text is kept whole.
    digits = digits.substr(0, digits.find(' ')); // "15 (F)"
    // The sheet writes a typographic minus, which takes several bytes and which mpz_class does not
    // read, so "−18" becomes "-18" first.
    if (digits.starts_with("−")) {
        digits = "-" + digits.substr(std::string("−").size());
    }
    // Throws on text that is not a plain integer, for example a long value shortened with "…", so
    // this helper suits only ladders whose numbers are shown in full.
    return mpz_class(digits);
}

// The parameter is the decimal number and the base it is divided by.
class LadderTest : public testing::TestWithParam<std::pair<const char16_t*, int>> {};

// Each quotient stands one column right and one row down as the next dividend; the product
// under each dividend and the remainder under the product make it up again.
TEST_P(LadderTest, EachQuotientIsTheNextDividendOneColumnRightAndOneRowDown) {
    const auto [number, base] = GetParam();
    const Sheet sheet = BuildSheet(Explain(u"10", IntToStr(base), number));
    // Block 0 is the task. The title is checked next because the coordinates below make sense for
    // a division ladder only.
    const Block& ladder = sheet.blocks.at(1);
    ASSERT_TRUE(ladder.title.ends_with("уголком")) << ladder.title;
    int k = 0;
    // Runs along the diagonal: step k has its dividend at (k, k) and its divisor at (k, k + 1).
    // The last quotient has no divisor beside it, which ends the loop. For 19 and 2 the dividends
    // are 19, 9, 4 and 2, and the loop stops at k = 4, on the quotient 1.
    for (; CellAt(ladder, k, k + 1) != nullptr && k + 1 < ladder.columns; ++k) {
        const mpz_class dividend = CellValue(ladder, k, k);
        EXPECT_EQ(CellValue(ladder, k, k + 1), base);
        // The product is shown as a subtraction, so its sign is turned back: "−18" gives 18, and
        // 18 + 1 = 19.
        const mpz_class product = -CellValue(ladder, k + 1, k);
        const mpz_class remainder = CellValue(ladder, k + 2, k);
        EXPECT_EQ(product + remainder, dividend) << "step " << k;
        EXPECT_EQ(CellValue(ladder, k + 1, k + 1), dividend / base) << "step " << k;
        EXPECT_EQ(CellAt(ladder, k + 2, k)->tone, Tone::Read);
        // For a vertical rule "at" is the column whose left edge it follows, and "from" to "to"
        // are rows. For a horizontal one "at" is the row it runs under, and "from" to "to" are
        // columns.
        const auto hasRule = [&](Rule::Direction direction, int at, int from, int to) {
            return std::any_of(ladder.rules.begin(), ladder.rules.end(), [&](const Rule& rule) {
                return rule.direction == direction && rule.at == at && rule.from == from &&
                       rule.to == to;
            });
        };
        // The three strokes of one division: the upright between dividend and divisor, reaching
        // down over the product's row, the line under the divisor, and the line under the product.
        // For k = 0 they are the left edge of column 1 over rows 0 and 1, the line under row 0 in
        // column 1, and the line under row 1 in column 0.
        EXPECT_TRUE(hasRule(Rule::Direction::Vertical, k + 1, k, k + 1)) << "step " << k;
        EXPECT_TRUE(hasRule(Rule::Direction::Horizontal, k, k + 1, k + 1)) << "step " << k;
        EXPECT_TRUE(hasRule(Rule::Direction::Horizontal, k + 1, k, k)) << "step " << k;
    }
    // The last quotient, the top digit, is below the base and read first.
    EXPECT_LT(CellValue(ladder, k, k), base);
    // After the loop k equals the number of divisions, so (k, k) is the place of the last
    // quotient.
    EXPECT_EQ(CellAt(ladder, k, k)->tone, Tone::Read);
    // The single arrow shows the reading order, from the last quotient back to the first
    // remainder, which is on row 2 of column 0. For 19 it leads from (4, 4) to (2, 0) past 1, 0,
    // 0, 1, 1, the digits of the answer. The count is asserted first because the next lines index
    // the vector.
    ASSERT_EQ(ladder.arrows.size(), 1U);
    EXPECT_EQ(ladder.arrows[0].fromRow, k);
    EXPECT_EQ(ladder.arrows[0].fromColumn, k);
    EXPECT_EQ(ladder.arrows[0].toRow, 2);
    EXPECT_EQ(ladder.arrows[0].toColumn, 0);
}

// 255 in base 16 gives a remainder and a quotient followed by a letter. 2147483647 in base 3 has
// twenty digits, so nineteen divisions, the longest ladder in this list.
INSTANTIATE_TEST_SUITE_P(Numbers, LadderTest,
                         testing::Values(std::pair{u"19", 2}, std::pair{u"25", 2},
                                         std::pair{u"255", 16}, std::pair{u"100", 7},
                                         std::pair{u"2147483647", 3}),
                         [](const auto& row) {
                             return testing_names::RowName(row.param.first) + "_to_" +
                                    std::to_string(row.param.second);
                         });

TEST(LadderTest, LongLadderKeepsItsEndsAroundARowThatSaysHowManyWereLeftOut) {
    // 2^40: forty divisions by 2 and the last quotient 1.
    const Sheet sheet = BuildSheet(Explain(u"10", u"2", u"1099511627776"));
    const Block& ladder = sheet.blocks.at(1);
    const auto gap = std::find_if(ladder.cells.begin(), ladder.cells.end(), [](const Cell& c) {
        return Plain(c.runs).find("ещё") != std::string::npos;
    });
    ASSERT_NE(gap, ladder.cells.end());
    // 40 divisions less the 10 shown before and the 9 after leave 21. In Russian a count ending in
    // 21 takes the singular noun, hence "деление".
    EXPECT_EQ(Plain(gap->runs), "… ещё 21 деление …");
    EXPECT_EQ(gap->column, 0);
    // Starts in column 0 and spans the whole grid, so no other cell may share its row.
    EXPECT_EQ(gap->columnSpan, ladder.columns);
    // The first ten divisions, then the gap, then the last nine from column 0 again.
    EXPECT_EQ(CellValue(ladder, 9, 9), mpz_class("2147483648"));
    EXPECT_EQ(gap->row, 12);
    EXPECT_EQ(CellValue(ladder, 13, 0), 512);
    EXPECT_EQ(CellValue(ladder, 14, 1), 256);
    EXPECT_EQ(CellValue(ladder, 22, 9), 1);
    EXPECT_EQ(CellAt(ladder, 22, 9)->tone, Tone::Read);
    // Drawn in full, the fortieth division would place its remainder on row 41 and need 42 rows,
    // so this bound fails if nothing is left out.
    EXPECT_LE(ladder.rows, 40);
}

TEST(ColumnTest, RepeatingFractionArrowLeadsBackToWhereThePeriodBegins) {
    const Sheet sheet = BuildSheet(Explain(u"10", u"2", u"0,1"));
    // Blocks 0 and 1 are the task and the whole part, which gets a block even when it is 0.
    const Block& column = sheet.blocks.at(2);
    // One arrow for reading the digits and one for the period, in that order.
    ASSERT_EQ(column.arrows.size(), 2U);
    // Reading: the left column from top to bottom.
    EXPECT_EQ(column.arrows[0].fromRow, 2);
    // Six digits stand on the even rows 2 to 12.
    EXPECT_EQ(column.arrows[0].toRow, 12);
    EXPECT_EQ(column.arrows[0].fromColumn, 0);
    // The fraction of row 6 is the one of row 2.
    EXPECT_EQ(column.arrows[1].fromRow, 10);
    // The fraction 0,2 appears after the first multiplication on grid row 2 and again after the
    // fifth on grid row 10. The digits produced in between, on rows 4, 6, 8 and 10, are 0, 0, 1,
    // 1, which is the period 0011.
    EXPECT_EQ(column.arrows[1].toRow, 2);
    EXPECT_EQ(column.arrows[1].toColumn, 1);
    const auto periods = std::count_if(column.cells.begin(), column.cells.end(),
                                       [](const Cell& c) { return c.tone == Tone::Period; });
    // Only the two equal fractions that close the loop are marked. The 4 on row 12 repeats the 4
    // on row 4 but keeps its normal tone.
    EXPECT_EQ(periods, 2);
}

std::string RandomDigits(std::mt19937& random, Base base, std::size_t count) {
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) {
        // Draws from 0 to base − 1, so a leading zero is possible, and callers that need a
        // full-length number put "1" in front. The standard leaves the algorithm of this
        // distribution open, so another standard library may give other digits from the same seed.
        digits.push_back(DigitChar(std::uniform_int_distribution<int>(0, base - 1)(random)));
    }
    return digits;
}

// ---- Every pair of bases ---------------------------------------------------------------------

// What both views rely on: cells, rules and arrows inside their block's grid, no two cells on
// one place, no empty line of text.
void ExpectWellFormed(const Sheet& sheet, const std::string& what) {
    for (const Block& block : sheet.blocks) {
        // Counts how many cells cover each place of the grid, with a spanning cell counted in
        // every column it covers.
        std::vector<std::vector<int>> taken(
            static_cast<std::size_t>(block.rows),
            std::vector<int>(static_cast<std::size_t>(block.columns)));
        for (const Cell& cell : block.cells) {
            // Must come before the counting, which indexes the grid with these numbers. A failed
            // ASSERT leaves only this function; the calling test goes on.
            ASSERT_TRUE(cell.row >= 0 && cell.row < block.rows && cell.column >= 0 &&
                        cell.columnSpan >= 1 && cell.column + cell.columnSpan <= block.columns)
                << what << ": " << block.title << " cell " << cell.row << "," << cell.column;
            for (int c = cell.column; c < cell.column + cell.columnSpan; ++c) {
                // The increment yields the count before it, so the first cell on a place gives 0
                // and a second one gives 1 and fails.
                EXPECT_EQ(taken[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(c)]++,
                          0)
                    << what << ": " << block.title << " two cells at " << cell.row << "," << c;
            }
            EXPECT_FALSE(Plain(cell.runs).empty()) << what << ": " << block.title;
        }
        for (const Rule& rule : block.rules) {
            const bool horizontal = rule.direction == Rule::Direction::Horizontal;
            const int across = horizontal ? block.columns : block.rows;
            // A horizontal rule belongs to a row it runs under, so it has as many positions as
            // there are rows. A vertical one follows a column edge, and n columns have n + 1
            // edges, the right border included.
            const int at = horizontal ? block.rows : block.columns + 1;
            EXPECT_TRUE(rule.at >= 0 && rule.at < at && rule.from >= 0 && rule.from <= rule.to &&
                        rule.to < across)
                << what << ": " << block.title;
        }
        for (const Arrow& arrow : block.arrows) {
            EXPECT_TRUE(arrow.fromRow >= 0 && arrow.fromRow < block.rows && arrow.toRow >= 0 &&
                        arrow.toRow < block.rows && arrow.fromColumn >= 0 &&
                        arrow.fromColumn < block.columns && arrow.toColumn >= 0 &&
                        arrow.toColumn < block.columns)
                << what << ": " << block.title;
        }
    }
    const std::string text = SpacedText(sheet);
    EXPECT_TRUE(text.ends_with("\n"));
    // Two line breaks in a row would mean an empty line. A grid row without cells is allowed,
    // since RenderText still writes its margin of two spaces there.
    EXPECT_EQ(text.find("\n\n"), std::string::npos) << what << "\n" << text;
    EXPECT_FALSE(text.starts_with("\n"));
}

TEST(SheetTest, EveryPairOfBasesGivesAWellFormedSheetFromItsTaskToItsCheck) {
    std::mt19937 random(1616);
    for (int from = kMinBase; from <= kMaxBase; ++from) {
        for (int to = kMinBase; to <= kMaxBase; ++to) {
            const auto base = static_cast<Base>(from);
            const std::string fraction = RandomDigits(random, base, 5);
            // Five shapes of input: zero, a single digit, nine digits without a leading zero, a
            // fraction with no whole part, and both parts together. A braced list is evaluated
            // from left to right, so the order of the random draws is fixed. The explicit
            // std::string lets the list deduce one element type.
            for (const std::string& number : {std::string("0"), RandomDigits(random, base, 1),
                                              "1" + RandomDigits(random, base, 8), "," + fraction,
                                              RandomDigits(random, base, 3) + "," + fraction}) {
                const std::string what =
                    number + " from " + std::to_string(from) + " to " + std::to_string(to);
                const Explanation explanation =
                    Explain(IntToStr(from), IntToStr(to), FromAscii(number));
                const Sheet sheet = BuildSheet(explanation);
                ExpectWellFormed(sheet, what);
                // Task, answer and check are the least a sheet can have. With fewer than two
                // blocks the unsigned size() − 2 below would wrap around.
                ASSERT_GE(sheet.blocks.size(), 3U) << what;
                EXPECT_EQ(sheet.blocks.front().title, "Задача") << what;
                const Block& answer = sheet.blocks.at(sheet.blocks.size() - 2);
                // Compared by its ending because the titles of steps are numbered, and the number
                // depends on how many steps come before.
                EXPECT_TRUE(answer.title.ends_with("Ответ")) << what;
                // The check ends with its verdict: right for an exact answer, the difference
                // within the bound for one that is not.
                const Block& check = sheet.blocks.back();
                EXPECT_TRUE(check.title.ends_with("Проверка")) << what;
                ASSERT_FALSE(check.lines.empty()) << what;
                const std::string verdict = Plain(check.lines.back());
                // Comparing two booleans tests both directions: an exact answer must have this
                // ending, and an inexact one must not.
                EXPECT_EQ(verdict.ends_with("ответ верен."),
                          explanation.accuracy == Accuracy::Exact)
                    << what << ": " << verdict;
                EXPECT_EQ(verdict.ends_with("как сказано в ответе."),
                          explanation.accuracy != Accuracy::Exact)
                    << what << ": " << verdict;
                ASSERT_FALSE(answer.cells.empty()) << what;
                // The equation is in the block's first cell. The base follows the result as a
                // subscript, so the search stops at the result and does not ask for the end of the
                // text.
                EXPECT_NE(Plain(answer.cells.front().runs).find(" = " + ToUtf8(explanation.result)),
                          std::string::npos)
                    << what;
            }
        }
    }
}

// ---- Numbers too long to show ---------------------------------------------------------------

class LongNumberTest : public testing::TestWithParam<std::pair<int, int>> {};

// Guards the size of the sheet when the number is huge: values have to be shortened to their first
// and last digits, and the digits that remain must be the true ones.
TEST_P(LongNumberTest, IsSummarisedToAFewCellsWithExactEnds) {
    const auto [oldBase, newBase] = GetParam();
    std::mt19937 random(100'000);
    // 100,000 digits before the comma and 31 after it. The outer digits are fixed at 1, so neither
    // end of the number is a zero that could be dropped.
    const std::string number = "1" + RandomDigits(random, static_cast<Base>(oldBase), 99'999) +
                               "," + RandomDigits(random, static_cast<Base>(oldBase), 30) + "1";
    const Explanation explanation =
        Explain(IntToStr(oldBase), IntToStr(newBase), FromAscii(number));
    const Sheet sheet = BuildSheet(explanation);
    const std::string text = SpacedText(sheet);

    std::size_t cells = 0;
    for (const Block& block : sheet.blocks) {
        cells += block.cells.size();
        // Limits rows, cells, and the bytes in a cell and in the whole text. They are ceilings
        // well below the length of the input, not exact sizes, so the layout can change a little
        // without breaking the test.
        EXPECT_LE(block.rows, 60) << block.title;
        for (const Cell& cell : block.cells) {
            EXPECT_LT(Plain(cell.runs).size(), 200U) << block.title;
        }
    }
    EXPECT_LT(cells, 500U);
    // The number alone has 100,032 characters, so a sheet that wrote it out twice would already
    // exceed this.
    EXPECT_LT(text.size(), 200'000U);
    EXPECT_NE(text.find("…"), std::string::npos);
    // The ends shown are the ends of the number and of the result.
    EXPECT_NE(text.find(number.substr(0, 24) + "…"), std::string::npos);
    const std::string result = ToUtf8(explanation.result);
    // A short result is written whole and has no "…" to look for. Decimal results are rounded to
    // 15 significant digits, so the pair 16 to 10 does not get this check.
    if (result.size() > 64) {
        EXPECT_NE(text.find(result.substr(0, 24) + "…"), std::string::npos) << result.substr(0, 24);
    }
}

// The pairs take different routes: expanded form, division ladder, bit groups in one step, bit
// groups through binary, and a conversion through base 10.
INSTANTIATE_TEST_SUITE_P(BasePairs, LongNumberTest,
                         testing::Values(std::pair{16, 10}, std::pair{10, 2}, std::pair{16, 2},
                                         std::pair{16, 8}, std::pair{16, 7}),
                         testing_names::BasePairName());

TEST(LongNumberTest, LadderCellsShowTheExactEndsOfTheirDividends) {
    // 10^100000 + 7: its leading digits are 1000…, its last ones …0007.
    const std::string number = "1" + std::string(99'999, '0') + "7";
    const Sheet sheet = BuildSheet(Explain(u"10", u"2", FromAscii(number)));
    const Block& ladder = sheet.blocks.at(1);
    // The number is odd, so the remainder is 1: the product ends in 6 instead of 7, and the
    // quotient is 5·10^99999 + 3. Six digits are kept at either end, and a value estimated in
    // floating point would lose the last ones.
    EXPECT_EQ(Plain(CellAt(ladder, 0, 0)->runs), "100000…000007");
    EXPECT_EQ(Plain(CellAt(ladder, 1, 0)->runs), "−100000…000006");
    EXPECT_EQ(Plain(CellAt(ladder, 1, 1)->runs), "500000…000003");
    EXPECT_NE(SpacedText(sheet).find("Длинные числа в уголке показаны первыми и последними "
                                     "цифрами."),
              std::string::npos);
}

// ---- The text view --------------------------------------------------------------------------

TEST(SheetTextTest, DrawsRulesJunctionsScriptsAndArrows) {
    Block block;
    block.title = "Проба";
    block.rows = 3;
    block.columns = 2;
    // "−18" makes the first column 3 characters wide, and "16⁻¹₁₀" makes the second 6 wide, which
    // is why the right-aligned 9 has five spaces before it.
    block.cells = {{0, 0, 1, {{"19", Script::Normal}}, Align::Right, Tone::Normal},
                   {0, 1, 1, {{"2", Script::Normal}}, Align::Left, Tone::Normal},
                   {1, 0, 1, {{"−18", Script::Normal}}, Align::Right, Tone::Normal},
                   {1, 1, 1, {{"9", Script::Normal}}, Align::Right, Tone::Normal},
                   {2, 0, 1, {{"1", Script::Normal}}, Align::Right, Tone::Read},
                   {2,
                    1,
                    1,
                    {{"16", Script::Normal}, {"−1", Script::Super}, {"10", Script::Sub}},
                    Align::Left,
                    Tone::Normal}};
    // The corner of one division. A horizontal rule takes a text line of its own between two rows,
    // and where it meets the vertical one the renderer has to choose a junction: "├" where the
    // upright goes on below, "┘" where it ends.
    block.rules = {{Rule::Direction::Vertical, 1, 0, 1},
                   {Rule::Direction::Horizontal, 0, 1, 1},
                   {Rule::Direction::Horizontal, 1, 0, 0}};
    // From row 2 up to row 0, so the head "→" is on the upper line and the bracket runs down the
    // margin past the lines between, those of the rules included.
    block.arrows = {{2, 0, 0, 0}};
    // The raised 2 becomes the character "²", while the lowered letter is written out as "_a".
    block.lines = {{{"x", Script::Normal}, {"2", Script::Super}, {"a", Script::Sub}}};
    // A block with nothing but a title must add its title line and no blank line after it.
    Block empty;
    empty.title = "Пусто";
    // The arrow joins the first cells of its rows: a bracket in the left margin.
    EXPECT_EQ(RenderText({{block, empty}}), "Проба\n"
                                            "┌─→19│2\n"
                                            "│    ├──────\n"
                                            "│ −18│     9\n"
                                            "│ ───┘\n"
                                            "└───1 16⁻¹₁₀\n"
                                            "  x²_a\n"
                                            "Пусто\n");
}

TEST(SheetTextTest, SpanningCellWidensItsColumnsAndNoLineIsEmpty) {
    // No title is set, and the expected text accordingly begins with the first row of the grid
    // instead of an empty line.
    Block block;
    block.rows = 3;
    block.columns = 2;
    // The spanning text is 9 characters long, while two columns of 1 with a space between them
    // take 3. The missing 6 go to the last column, so the 1 stays at the left and the 2, aligned
    // right, moves to the end. Row 1 has no cells and must still come out as the two spaces of the
    // margin.
    block.cells = {{0, 0, 1, {{"1", Script::Normal}}, Align::Right, Tone::Normal},
                   {0, 1, 1, {{"2", Script::Normal}}, Align::Right, Tone::Normal},
                   {2, 0, 2, {{"… ещё 5 …", Script::Normal}}, Align::Center, Tone::Muted}};
    EXPECT_EQ(RenderText({{block}}), "  1       2\n"
                                     "  \n"
                                     "  … ещё 5 …\n");
}

} // namespace
} // namespace radixel::sheet
