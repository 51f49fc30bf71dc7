#include "engine/decimal.h"
#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <cstdint>
#include <optional>
#include <string>

namespace radixel::sheet::detail {

namespace {

// The digits of a decimal fraction in a cell of the multiplication column.
constexpr RunEnds kFractionCell{40, 12};

// A fraction 0 <= f < 1 split at the column's bar: what stands left of it with the integer
// part, and the right part, the digits after the separator or a common fraction.
struct FractionCells {
    Text leftSuffix;
    Text right;
};

// places are those of the fraction's denominator.
FractionCells SplitFraction(const mpq_class& fraction, const std::optional<DecimalPlaces>& places,
                            char16_t separator) {
    if (sgn(fraction) == 0) {
        return {Text(1, separator), u"0"};
    }
    if (std::optional<Text> digits = DecimalFractionDigits(fraction, kFractionCell, places)) {
        return {Text(1, separator), std::move(*digits)};
    }
    const DecimalValue value = DecimalOf(fraction, separator, places);
    if (value.fractionAt) {
        return {Text(1, separator), u"≈" + value.text.substr(*value.fractionAt)};
    }
    return {Text(), value.form == DecimalForm::Approximate ? u"≈" + value.text : value.text};
}

// The decimal places of the rows' denominators, starting from the source's. A base prime to it
// keeps it at every row, and finding the places of 10^1000000 costs a power of five: they are
// found again only when a row's denominator differs from the last one's. The denominators are
// the explanation's, which outlives the column.
class RowPlaces {
public:
    RowPlaces(const mpz_class& den, const std::optional<DecimalPlaces>& places)
        : den_(&den), places_(places) {}

    const std::optional<DecimalPlaces>& Of(const mpz_class& den) {
        if (den_ == nullptr || *den_ != den) {
            places_ = DecimalPlacesOf(den);
            den_ = &den;
        }
        return places_;
    }

private:
    const mpz_class* den_ = nullptr;
    std::optional<DecimalPlaces> places_;
};

// Why the column ends where it does.
Runs StopLine(const SheetWriter& writer, const RadixWriting& writing) {
    switch (writing.stop) {
    case FractionStop::NothingLeft:
        return Line("Дробная часть стала равна 0: дробь конечная, перевод закончен.");
    case FractionStop::Threshold: {
        Runs line = Line(
            (writing.multiplications.empty() ? u"Дробная часть " : u"Осталась дробная часть ") +
            writer.Decimal(writing.fractionLeft) + u", это не больше ");
        AppendPower(line, kDecimalBase, -static_cast<std::int64_t>(kFractionCutExponent));
        AppendText(line, ": дальше цифры не пишем.");
        return line;
    }
    case FractionStop::DigitLimit:
        break;
    }
    return Line(u"Записано " + Number(kMaxFractionDigits) +
                u" цифр: дальше не пишем — цифры отбрасываем, а не округляем.");
}

// Where a row of the column stands, in words, since its rows carry no numbers.
Text RowWords(int multiplications) {
    if (multiplications == 0) {
        return u"в начале";
    }
    return u"после " + Number(static_cast<std::uint64_t>(multiplications)) + u"-го умножения";
}

// The fraction the column shows after this many multiplications.
const mpq_class& FractionAfter(const Explanation& e, const RadixWriting& writing, int rows) {
    const auto& steps = writing.multiplications;
    if (rows == 0) {
        return e.fractionPart;
    }
    return static_cast<std::size_t>(rows) < steps.size()
               ? steps[static_cast<std::size_t>(rows)].fraction
               : writing.fractionLeft;
}

// The period: the fraction that begins it comes back after as many rows as it has digits.
void MarkPeriod(Block& block, const SheetWriter& writer, const RadixWriting& writing,
                RowPlaces& places) {
    const Explanation& e = writer.Source();
    const Base base = e.newBase;
    const Expansion& exact = e.exact;
    const auto count = static_cast<int>(writing.multiplications.size());
    if (!exact.Periodic() || !exact.periodLengthKnown || exact.prePeriod.length > count) {
        return;
    }
    const int begins = static_cast<int>(exact.prePeriod.length.get_si());
    const bool comesBack = exact.period.length <= count - begins;
    const int back = comesBack ? begins + static_cast<int>(exact.period.length.get_si()) : 0;
    for (Cell& cell : block.cells) {
        if (cell.column == 1 && (cell.row == 2 * begins || (comesBack && cell.row == 2 * back))) {
            cell.tone = Tone::Period;
        }
    }
    const mpq_class& periodStart = FractionAfter(e, writing, begins);
    const Text fraction =
        DecimalText(periodStart, SheetWriter::Separator(), places.Of(periodStart.get_den()));
    if (comesBack) {
        block.arrows.push_back({2 * back, 1, 2 * begins, 1});
        Text where = RowWords(back);
        where[0] = u'П';
        block.lines.push_back(Line(where + u" дробная часть снова " + fraction + u", как " +
                                   RowWords(begins) + u": дальше цифры повторяются, период " +
                                   DigitRunText(exact.period, e.periodLength) + u"."));
        if (exact.prePeriod.Complete() && exact.period.Complete() &&
            kNumberRun.Whole(exact.prePeriod.head.size() + exact.period.head.size())) {
            Runs whole = Line("Значит, точно: ");
            AppendDecimal(whole, DecimalOf(e.fractionPart, SheetWriter::Separator()));
            AppendText(whole, " = ");
            AppendNumber(whole,
                         u"0" + Text(1, kSeparator) + FromAscii(exact.prePeriod.head) + u"(" +
                             FromAscii(exact.period.head) + u")",
                         base);
            AppendText(whole, ".");
            block.lines.push_back(std::move(whole));
        }
    } else {
        Text where = RowWords(begins);
        block.lines.push_back(
            Line(u"С дробной части " + fraction + u" " + where + u" начинается период " +
                 DigitRunText(exact.period, e.periodLength) + u": она вернётся через " +
                 e.periodLength.Of(u"умножение", u"умножения", u"умножений") + u"."));
    }
}

} // namespace

void MultiplicationColumn(SheetWriter& writer, const RadixWriting& writing) {
    const Explanation& e = writer.Source();
    Block block;
    const Base base = e.newBase;
    const Text factor = FromAscii(BaseName(base));
    block.title = writer.Title("Дробная часть: умножение на " + BaseName(base) + " столбиком");
    const auto& steps = writing.multiplications;
    const auto count = static_cast<int>(steps.size());

    // The fraction part keeps the source's denominator.
    RowPlaces places(e.fractionPart.get_den(), writer.SourcePlaces());
    const FractionCells start =
        SplitFraction(e.fractionPart, places.Of(e.fractionPart.get_den()), writer.Separator());
    Put(block, TextCell(0, 0, u"0" + start.leftSuffix));
    Put(block, TextCell(0, 1, start.right, Align::Left));
    std::string digits;
    for (int k = 0; k < count; ++k) {
        const MultiplicationStep& step = steps[static_cast<std::size_t>(k)];
        // The product less its integer part keeps the product's denominator.
        const FractionCells left = SplitFraction(
            step.product - step.digit, places.Of(step.product.get_den()), writer.Separator());
        Put(block, TextCell(2 * k + 1, 1, u"× " + factor, Align::Right, Tone::Muted));
        block.rules.push_back(Horizontal(2 * k + 1, 1, 1));
        const auto row = static_cast<std::size_t>(k);
        Put(block,
            writer.Mark(TextCell(2 * k + 2, 0, DigitName(step.digit), Align::Right, Tone::Read),
                        StepMark::Kind::Multiplication, row));
        Put(block, writer.Mark(TextCell(2 * k + 2, 1, left.right, Align::Left),
                               StepMark::Kind::Multiplication, row));
        digits.push_back(DigitChar(step.digit));
    }
    block.rules.push_back(Vertical(1, 0, block.rows - 1));
    if (count >= 2) {
        block.arrows.push_back({2, 0, 2 * count, 0});
    }

    block.lines.push_back(Line(
        ToUtf8(u"Умножаем на " + factor +
               u" только дробную часть, справа от черты. Целая часть произведения, слева от черты, "
               u"— очередная цифра; дробную часть умножаем дальше.")));
    block.lines.push_back(StopLine(writer, writing));
    MarkPeriod(block, writer, writing, places);
    if (!digits.empty()) {
        Runs reading = Line("Читаем цифры слева от черты сверху вниз: ");
        AppendNumber(reading, u"0," + FromAscii(digits), base);
        AppendText(reading, ".");
        block.lines.push_back(std::move(reading));
    }
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
