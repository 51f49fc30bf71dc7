#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <utility>
#include <vector>

namespace radixel::sheet::detail {

namespace {

void AddLines(Block& block, std::vector<Runs> lines) {
    for (Runs& line : lines) {
        block.lines.push_back(std::move(line));
    }
}

// The result without its sign: the sheet converts magnitudes.
Text AnswerMagnitude(const SheetWriter& writer) {
    Text answer = writer.Result();
    if (!answer.empty() && answer.front() == u'-') {
        answer.erase(0, 1);
    }
    return answer;
}

// The source's value in base 10, as the sheet has it: the number itself when it is decimal, its
// expanded form when no step has written one (the bit groups go round base 10).
void SourceInDecimal(Block& block, const SheetWriter& writer, bool expandedAbove) {
    const Explanation& e = writer.Source();
    if (e.oldBase == kDecimalBase || expandedAbove) {
        return;
    }
    block.lines.push_back(Line("Исходное число тоже переводим в десятичную систему:"));
    AddLines(block, SumFormula(SourceMagnitude(e), e.oldBase, *e.reading, abs(e.value)));
    AddLines(block, SumNotes(e.reading->sum));
}

Runs Verdict(const SheetWriter& writer) {
    const Explanation& e = writer.Source();
    const mpq_class source = abs(e.value);
    const mpq_class answer = abs(e.resultValue);
    const bool decimalSource = e.oldBase == kDecimalBase;
    if (e.accuracy == Accuracy::Exact) {
        if (decimalSource) {
            return Line(e.newBase == kDecimalBase
                            ? "Ответ и исходное число — одно и то же число: ответ верен."
                            : "Получили исходное число: ответ верен.");
        }
        if (e.newBase == kDecimalBase) {
            return Line("Ответ совпадает с точным значением исходного числа из шага 1: ответ "
                        "верен.");
        }
        Runs line = Line("Получили точное значение исходного числа, ");
        AppendDecimal(line, DecimalOf(source, SheetWriter::Separator()));
        AppendText(line, ": ответ верен.");
        return line;
    }
    // The difference, larger minus smaller: a cut answer lies below the value, a rounded one on
    // either side.
    const bool below = answer < source;
    const DecimalValue larger = DecimalOf(below ? source : answer, SheetWriter::Separator());
    const DecimalValue smaller = DecimalOf(below ? answer : source, SheetWriter::Separator());
    Runs line = Line("Ответ отличается от исходного числа на");
    // The subtraction is written where both numbers are exact; first digits are not subtracted.
    const DecimalValue difference = DecimalOf(abs(source - answer), SheetWriter::Separator());
    if (larger.form != DecimalForm::Approximate && smaller.form != DecimalForm::Approximate) {
        AppendText(line, u" " + (below && decimalSource ? SourceMagnitude(e) : larger.text) +
                             u" − " +
                             (!below && decimalSource ? SourceMagnitude(e) : smaller.text));
        AppendDecimalValue(line, difference);
    } else {
        AppendText(line, " ");
        AppendDecimal(line, difference);
    }
    AppendText(line, ": это погрешность, и она ");
    AppendBound(line, e);
    AppendText(line, ", как сказано в ответе.");
    return line;
}

} // namespace

void Check(SheetWriter& writer, bool expandedAbove) {
    const Explanation& e = writer.Source();
    Block block;
    block.title = writer.Title("Проверка");
    if (e.newBase != kDecimalBase) {
        block.lines.push_back(
            Line("Переводим ответ обратно в десятичную систему развёрнутой записью:"));
        AddLines(block, SumFormula(ShortNumberText(AnswerMagnitude(writer)), e.newBase,
                                   *e.resultReading, abs(e.resultValue)));
        AddLines(block, SumNotes(e.resultReading->sum));
        SourceInDecimal(block, writer, expandedAbove);
    } else if (e.oldBase != kDecimalBase && e.accuracy != Accuracy::Exact) {
        const DecimalValue source = DecimalOf(abs(e.value), SheetWriter::Separator());
        Runs line =
            Line(source.form == DecimalForm::Approximate
                     ? "Ответ уже в десятичной системе; значение исходного числа из шага 1: "
                     : "Ответ уже в десятичной системе; точное значение исходного числа "
                       "из шага 1: ");
        AppendDecimal(line, source);
        AppendText(line, ".");
        block.lines.push_back(std::move(line));
    }
    block.lines.push_back(Verdict(writer));
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
