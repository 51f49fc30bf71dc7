#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <optional>
#include <utility>
#include <vector>

namespace radixel::sheet::detail {

namespace {

void AddLines(Block& block, std::vector<Runs> lines) {
    for (Runs& line : lines) {
        block.lines.push_back(std::move(line));
    }
}

// The result without its sign: the sheet converts magnitudes. A view, since only its ends are
// written: a copy of a result of millions of digits would be the sheet's largest allocation.
TextView AnswerMagnitude(const SheetWriter& writer) {
    const TextView answer = writer.Result();
    return answer.substr(!answer.empty() && answer.front() == u'-' ? 1 : 0);
}

// The decimal texts the check writes, each worked out once and only when written: for a number
// of a million digits each costs a division by a power of ten.
class CheckValues {
public:
    explicit CheckValues(SheetWriter& writer) : writer_(writer), e_(writer.Source()) {}

    const DecimalValue& Source() { return writer_.SourceDecimal(); }
    const DecimalValue& Answer() {
        if (e_.accuracy == Accuracy::Exact) {
            return Source();
        }
        if (!answer_) {
            answer_ = DecimalOf(AnswerValue(), SheetWriter::Separator());
        }
        return *answer_;
    }
    // The answer's magnitude.
    const mpq_class& AnswerValue() {
        if (!answerValue_) {
            answerValue_ = abs(ResultValue(e_));
        }
        return *answerValue_;
    }

private:
    SheetWriter& writer_;
    const Explanation& e_;
    std::optional<DecimalValue> answer_;
    std::optional<mpq_class> answerValue_;
};

// Whether a value is short enough to be written out whole in a subtraction.
bool Short(const mpq_class& value) {
    return mpz_sizeinbase(value.get_num_mpz_t(), 10) + mpz_sizeinbase(value.get_den_mpz_t(), 10) <=
           kNumberRun.limit;
}

// The source's value in base 10, as the sheet has it: the number itself when it is decimal, its
// expanded form when no step has written one (the bit groups go round base 10).
void SourceInDecimal(Block& block, const SheetWriter& writer, CheckValues& values,
                     bool expandedAbove) {
    const Explanation& e = writer.Source();
    if (e.oldBase == kDecimalBase || expandedAbove) {
        return;
    }
    block.lines.push_back(Line("Исходное число тоже переводим в десятичную систему:"));
    AddLines(block, SumFormula(SourceMagnitude(e), e.oldBase, *e.reading, values.Source()));
    AddLines(block, SumNotes(e.reading->sum));
}

// How far the answer lies from the source, and on which side. A rounded decimal answer of a
// long number is a power of ten of as many digits: its distance comes from a short quotient of
// the source where that decides.
RoundedDistance AnswerDistance(const Explanation& e, const mpq_class& source, CheckValues& values) {
    if (const auto* decimal = std::get_if<DecimalWriting>(&e.writing);
        decimal != nullptr && e.accuracy == Accuracy::Rounded) {
        const DecimalRounding& rounding = *decimal->rounding;
        const auto exponent =
            rounding.digitsExponent - static_cast<std::int64_t>(rounding.digits.size());
        if (std::optional<RoundedDistance> distance =
                DistanceToRounded(e.integerPart, e.fractionPart, mpz_class(rounding.digits, 10),
                                  exponent, SheetWriter::Separator())) {
            return std::move(*distance);
        }
    }
    const mpq_class& answer = values.AnswerValue();
    return {DecimalOf(abs(source - answer), SheetWriter::Separator()), answer < source};
}

Runs Verdict(const SheetWriter& writer, CheckValues& values) {
    const Explanation& e = writer.Source();
    const mpq_class source = abs(e.value);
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
        AppendDecimal(line, values.Source());
        AppendText(line, ": ответ верен.");
        return line;
    }
    Runs line = Line("Ответ отличается от исходного числа на");
    const RoundedDistance distance = AnswerDistance(e, source, values);
    const DecimalValue& difference = distance.difference;
    // The difference, larger minus smaller (a cut answer lies below the value, a rounded one on
    // either side), written as a subtraction where both are short and exact.
    const bool below = distance.below;
    if (Short(source) && Short(values.AnswerValue()) &&
        values.Source().form != DecimalForm::Approximate &&
        values.Answer().form != DecimalForm::Approximate) {
        const Text sourceText = decimalSource ? SourceMagnitude(e) : values.Source().text;
        const Text& answerText = values.Answer().text;
        AppendText(line, u" " + (below ? sourceText : answerText) + u" − " +
                             (below ? answerText : sourceText));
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
    CheckValues values(writer);
    Block block;
    block.title = writer.Title("Проверка");
    if (e.newBase != kDecimalBase) {
        block.lines.push_back(
            Line("Переводим ответ обратно в десятичную систему развёрнутой записью:"));
        AddLines(block, SumFormula(ShortNumberText(AnswerMagnitude(writer)), e.newBase,
                                   *e.resultReading, values.Answer()));
        AddLines(block, SumNotes(e.resultReading->sum));
        SourceInDecimal(block, writer, values, expandedAbove);
    } else if (e.oldBase != kDecimalBase && e.accuracy != Accuracy::Exact) {
        const DecimalValue& source = values.Source();
        Runs line =
            Line(source.form == DecimalForm::Approximate
                     ? "Ответ уже в десятичной системе; значение исходного числа из шага 1: "
                     : "Ответ уже в десятичной системе; точное значение исходного числа "
                       "из шага 1: ");
        AppendDecimal(line, source);
        AppendText(line, ".");
        block.lines.push_back(std::move(line));
    }
    block.lines.push_back(Verdict(writer, values));
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
