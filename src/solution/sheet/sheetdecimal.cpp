#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <vector>

namespace radixel::sheet::detail {

void DecimalWritingBlock(SheetWriter& writer, const DecimalWriting& writing) {
    const Explanation& e = writer.Source();
    std::vector<Runs> lines;
    if (!e.reading) {
        lines.push_back(Line(ToUtf8(u"Число уже записано в десятичной системе: " +
                                    writer.Decimal(abs(e.value)) + u".")));
    }
    if (writing.rounding && !writing.rounding->exact) {
        const DecimalRounding& rounding = *writing.rounding;
        const Text deciding(1, static_cast<char16_t>(rounding.deciding));
        lines.push_back(
            Line(ToUtf8(u"В ответ идут " + Number(kDecimalDigits) + u" значащих цифр: " +
                        FromAscii(rounding.leading) + u"; следующая цифра " + deciding +
                        (rounding.roundedUp ? u" ≥ 5, поэтому последнюю из них увеличиваем на 1: "
                                            : u" < 5, поэтому её и все дальше отбрасываем: ") +
                        FromAscii(rounding.digits) + u".")));
    }
    const std::size_t exponentAt = e.result.find(u'E');
    if (exponentAt != Text::npos) {
        Runs line = Line(ToUtf8(u"Число очень большое или очень маленькое, поэтому пишем его "
                                u"в экспоненциальной форме: " +
                                e.result.substr(0, exponentAt) + u"·"));
        const Text exponent = e.result.substr(exponentAt + 1);
        line.push_back(Plain(std::string("10")));
        line.push_back(Super(exponent.starts_with(u"-")
                                 ? std::string(kMinus) + ToUtf8(exponent.substr(1))
                                 : ToUtf8(exponent)));
        AppendText(line, " = " + ToUtf8(e.result) + ".");
        lines.push_back(std::move(line));
    }
    if (lines.empty()) {
        return;
    }
    Block block;
    block.title = writer.Title("Запись в десятичной системе");
    block.lines = std::move(lines);
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
