#include "engine/exact.h"
#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <optional>
#include <utility>
#include <vector>

namespace radixel::sheet::detail {

namespace {

// Numbers in a cell of a ladder: short enough that a staircase of twenty stays readable.
constexpr RunEnds kCellNumber{20, 6};

// A long number in a cell keeps its ends only; the lines under the ladder give its length.
Text CellNumber(const mpz_class& value) {
    return DigitEnds(value, kCellNumber);
}

// Whether the first dividend, the longest number of the ladder, is cut in its cell. GMP's count
// of its digits may be one too many, which only a comparison tells.
bool CellsCut(const mpz_class& whole) {
    const std::size_t estimate = mpz_sizeinbase(whole.get_mpz_t(), 10);
    if (estimate != kCellNumber.limit + 1) {
        return !kCellNumber.Whole(estimate);
    }
    return whole >= Power(10, static_cast<unsigned long>(kCellNumber.limit));
}

} // namespace

void DivisionLadder(SheetWriter& writer) {
    const Explanation& e = writer.Source();
    Block block;
    const Base base = e.newBase;
    const Text divisor = FromAscii(BaseName(base));
    block.title = writer.Title("Целая часть: деление на " + BaseName(base) + " уголком");
    const StepList<DivisionStep> steps = LadderDivisions(e);
    const std::size_t total = steps.total;
    const Text whole = ShortDigits(e.integerPart);

    if (total == 0) {
        block.lines.push_back(Line(
            ToUtf8(u"Целая часть равна 0, в системе с основанием " + divisor + u" она тоже 0.")));
        writer.Add(std::move(block));
        return;
    }
    const DivisionStep& top = steps.shown.back();
    if (total == 1) {
        Put(block, writer.Mark(TextCell(0, 0, DigitName(top.remainder), Align::Right, Tone::Read),
                               StepMark::Kind::Division, top.index));
        block.lines.push_back(
            Line(ToUtf8(whole + u" < " + divisor + u": делить не нужно, целая часть — одна цифра " +
                        Text(1, static_cast<char16_t>(DigitChar(top.remainder))) + u".")));
        writer.Add(std::move(block));
        return;
    }

    // The classroom stops once the quotient is below the base: the model's last division, of
    // that quotient, gives the top digit and is not written.
    int segmentRow = 0;
    int segmentColumn = 0;
    int placed = 0; // divisions placed in the current run of consecutive ones
    int lastRow = 0;
    std::size_t next = 0;
    std::optional<std::pair<int, int>> lastQuotient;
    std::vector<std::size_t> gaps;
    for (const DivisionStep& step : steps.shown) {
        if (step.index + 1 == total) {
            break;
        }
        if (step.index != next) {
            const int gapRow = lastRow + 1;
            gaps.push_back(
                PutGap(block, gapRow,
                       u"ещё " + CountOf(step.index - next, u"деление", u"деления", u"делений")));
            segmentRow = gapRow + 1;
            segmentColumn = 0;
            placed = 0;
        }
        const int row = segmentRow + placed;
        const int column = segmentColumn + placed;
        if (placed == 0) {
            Put(block, TextCell(row, column, CellNumber(step.dividend)));
        }
        const bool last = step.index + 2 == total;
        Put(block, TextCell(row, column + 1, divisor, Align::Left));
        Put(block, TextCell(row + 1, column,
                            FromUtf8(kMinus) + CellNumber(step.dividend - step.remainder)));
        Put(block, writer.Mark(TextCell(row + 2, column, DigitName(step.remainder), Align::Right,
                                        Tone::Read),
                               StepMark::Kind::Division, step.index));
        Cell quotient = TextCell(
            row + 1, column + 1, last ? DigitName(top.remainder) : CellNumber(step.quotient),
            last ? Align::Left : Align::Right, last ? Tone::Read : Tone::Normal);
        // The last quotient is the top digit, the last division's, which the ladder does not write.
        Put(block, last ? writer.Mark(std::move(quotient), StepMark::Kind::Division, top.index)
                        : std::move(quotient));
        block.rules.push_back(Vertical(column + 1, row, row + 1));
        block.rules.push_back(Horizontal(row, column + 1, column + 1));
        block.rules.push_back(Horizontal(row + 1, column, column));
        lastRow = row + 2;
        lastQuotient = {row + 1, column + 1};
        ++placed;
        next = step.index + 1;
    }
    SpanGaps(block, gaps);
    if (lastQuotient) {
        block.arrows.push_back({lastQuotient->first, lastQuotient->second, 2, 0});
    }

    block.lines.push_back(Line(ToUtf8(
        u"Делим " + whole + u" на " + divisor +
        u": частное пишем под чертой, и оно становится следующим делимым — на столбец правее и "
        u"на строку ниже. Делим, пока частное не станет меньше " +
        divisor + u".")));
    Runs reading = Line(ToUtf8(u"Остатки и последнее частное — цифры числа; читаем их от "
                               u"последнего частного к первому остатку: "));
    AppendNumber(reading, whole, kDecimalBase);
    AppendText(reading, " = ");
    AppendNumber(reading, DigitRunText(e.exact.integer), base);
    AppendText(reading, ".");
    block.lines.push_back(std::move(reading));
    if (!kStepRun.Whole(total)) {
        block.lines.push_back(
            Line(ToUtf8(u"Всего " + CountOf(total - 1, u"деление", u"деления", u"делений") +
                        u"; показаны первые и последние.")));
    }
    if (CellsCut(e.integerPart)) {
        block.lines.push_back(
            Line("Длинные числа в уголке показаны первыми и последними цифрами."));
    }
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
