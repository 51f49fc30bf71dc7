/*
 * Explains how a decimal result got its written form. The block gathers up to three remarks in
 * order: the source is already decimal, the digits were rounded, the result takes an exponent. The
 * helpers build the last two from the same DecimalRounding, and a block is added to the sheet only
 * if some remark applies.
 */
#include "engine/decimal.h"
#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <vector>

namespace radixel::sheet::detail {

namespace {

// The fifteen digits kept, in full: rounded up, 99…9 becomes 100…0, one digit longer.
Text KeptDigits(const DecimalRounding& rounding) {
    if (!rounding.roundedUp) {
        return FromAscii(rounding.leading);
    }
    // Adding 1 as an integer carries through trailing nines: 129999999999999 becomes
    // 130000000000000, its zeros kept.
    const mpz_class kept = mpz_class(rounding.leading, 10) + 1;
    return FromAscii(kept.get_str());
}

Runs RoundingLine(const DecimalRounding& rounding) {
    const Text deciding(1, static_cast<char16_t>(rounding.deciding));
    return Line(u"В ответ идут " + Number(kDecimalDigits) + u" значащих цифр: " +
                FromAscii(rounding.leading) + u"; следующая цифра " + deciding +
                (rounding.roundedUp
                     ? u" ≥ 5, поэтому последнюю из них увеличиваем на 1, а все следующие "
                       u"отбрасываем: "
                     : u" < 5, поэтому эти цифры оставляем как есть, а все следующие "
                       u"отбрасываем: ") +
                KeptDigits(rounding) + u".");
}

// 0,d1d2… × 10^E written as d1,d2… · 10^(E − 1), as the result writes it with "E".
Runs ScientificLine(const DecimalRounding& rounding, const Text& result) {
    const std::string& digits = rounding.digits;
    // Needs at least one digit. Digits "125" with exponent 20 mean 0,125 × 10^20 and give "1,25"
    // here and 10^19 below; a lone "5" gets no separator.
    Text mantissa(1, static_cast<char16_t>(digits.front()));
    if (digits.size() > 1) {
        mantissa += SheetWriter::Separator();
        mantissa += FromAscii(digits.substr(1));
    }
    Runs line = Line(u"Число очень большое или очень маленькое, поэтому пишем его в "
                     u"экспоненциальной форме: " +
                     mantissa + u"·");
    AppendPower(line, kDecimalBase, rounding.digitsExponent - 1);
    AppendText(line, u" = " + result + u".");
    return line;
}

} // namespace

void DecimalWritingBlock(SheetWriter& writer, const DecimalWriting& writing) {
    const Explanation& e = writer.Source();
    std::vector<Runs> lines;
    if (e.oldBase == kDecimalBase) {
        Runs line = Line("Число уже записано в десятичной системе: ");
        AppendNumber(line, SourceText(e), kDecimalBase);
        AppendText(line, ".");
        lines.push_back(std::move(line));
    }
    // An exact rounding drops nothing, so it has no deciding digit to explain, yet it may still
    // need the exponent line below.
    if (writing.rounding && !writing.rounding->exact) {
        lines.push_back(RoundingLine(*writing.rounding));
    }
    if (writing.rounding && WrittenScientific(writing.rounding->digitsExponent)) {
        lines.push_back(
            ScientificLine(*writing.rounding, FloatToStr(abs(e.value), SheetWriter::Separator())));
    }
    // Return before Title(), which advances the step number: calling it for a block never added
    // would leave a gap in the numbering.
    if (lines.empty()) {
        return;
    }
    Block block;
    block.title = writer.Title("Запись в десятичной системе");
    block.lines = std::move(lines);
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
