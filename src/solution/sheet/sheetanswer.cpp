#include "engine/decimal.h"
#include "solution/explanation/explaintext.h"
#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <cstdint>
#include <vector>

namespace radixel::sheet::detail {

namespace {

// The exact value, its base before the notes on the lengths of its long runs.
Runs ExactLine(const Explanation& e) {
    Runs exact = Line("Точная запись: ");
    AppendNumber(exact, ExactDigits(e, SheetWriter::Separator()), e.newBase);
    AppendText(exact, ExactNotes(e) + u".");
    return exact;
}

Runs AccuracyLine(const Explanation& e) {
    switch (e.accuracy) {
    case Accuracy::Exact:
        break;
    case Accuracy::CutOff: {
        const auto& radix = std::get<RadixWriting>(e.writing);
        Runs line = Line(u"Ответ обрезан: после запятой " +
                         CountOf(radix.multiplications.size(), u"цифра", u"цифры", u"цифр") +
                         u", остальные отброшены без округления. Погрешность ");
        AppendBound(line, e);
        AppendText(line, ".");
        return line;
    }
    case Accuracy::Rounded: {
        Runs line =
            Line(u"Ответ округлён до " + Number(kDecimalDigits) + u" значащих цифр. Погрешность ");
        AppendBound(line, e);
        AppendText(line, ".");
        return line;
    }
    }
    return Line("Ответ точный.");
}

} // namespace

void AppendBound(Runs& runs, const Explanation& e) {
    if (e.accuracy == Accuracy::Rounded) {
        // At most half a unit of the fifteenth significant digit.
        const auto& rounding = std::get<DecimalWriting>(e.writing).rounding;
        AppendText(runs, u"не больше 0" + Text(1, SheetWriter::Separator()) + u"5·");
        AppendPower(runs, kDecimalBase, rounding->exponent - kDecimalDigits);
        return;
    }
    const auto& radix = std::get<RadixWriting>(e.writing);
    const auto written = static_cast<std::int64_t>(radix.multiplications.size());
    if (radix.stop == FractionStop::Threshold) {
        // What was left, at most 10⁻⁸, is worth base^-written of itself.
        AppendText(runs, "не больше ");
        AppendPower(runs, kDecimalBase, -static_cast<std::int64_t>(kFractionCutExponent));
        if (written != 0) {
            AppendText(runs, "·");
            AppendPower(runs, e.newBase, -written);
        }
    } else {
        AppendText(runs, "меньше ");
        AppendPower(runs, e.newBase, -written);
    }
    AppendText(runs, u" = " + SheetWriter::Decimal(ErrorBound(e)));
}

void Answer(SheetWriter& writer) {
    const Explanation& e = writer.Source();
    Block block;
    block.title = writer.Title("Ответ");
    Runs answer;
    AppendNumber(answer, SourceText(e), e.oldBase);
    AppendText(answer, " = ");
    const Text& result = writer.Result();
    AppendNumber(answer, ShortNumberText(result), e.newBase);
    Put(block, MakeCell(0, 0, std::move(answer), Align::Left, Tone::Answer));
    // Only a decimal result is written again for the sheet; a long one in another base is not
    // compared with itself unit by unit.
    if (&result != &e.result && result != e.result) {
        block.lines.push_back(Line(u"В поле «Результат» это число записано как " +
                                   ShortNumberText(e.result) +
                                   u": дробную часть там отделяет знак из настроек системы."));
    }
    block.lines.push_back(ExactLine(e));
    block.lines.push_back(AccuracyLine(e));
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
