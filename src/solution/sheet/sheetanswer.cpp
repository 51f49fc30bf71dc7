#include "engine/decimal.h"
#include "solution/explanation/explaintext.h"
#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <algorithm>
#include <cstdint>

namespace radixel::sheet::detail {

void Answer(SheetWriter& writer) {
    const Explanation& e = writer.Source();
    Block block;
    block.title = writer.Title("Ответ");
    Runs answer;
    AppendNumber(answer, SourceText(e), e.oldBase);
    AppendText(answer, " = ");
    AppendNumber(answer, ShortNumberText(e.result), e.newBase);
    Put(block, MakeCell(0, 0, std::move(answer), Align::Left, Tone::Answer));

    // The base follows the number, before the notes on the lengths of its long runs.
    const Text exactText = ExactText(e);
    const std::size_t notes = std::min(exactText.find(u" — "), exactText.size());
    Runs exact = Line("Точная запись: ");
    AppendNumber(exact, exactText.substr(0, notes), e.newBase);
    AppendText(exact, ToUtf8(exactText.substr(notes)));
    block.lines.push_back(std::move(exact));
    switch (e.accuracy) {
    case Accuracy::Exact:
        block.lines.push_back(Line("Ответ точный."));
        break;
    case Accuracy::CutOff: {
        const auto& radix = std::get<RadixWriting>(e.writing);
        const auto written = static_cast<std::int64_t>(radix.multiplications.size());
        Runs line =
            Line(ToUtf8(u"Ответ обрезан: после запятой " +
                        CountOf(static_cast<std::uint64_t>(written), u"цифра", u"цифры", u"цифр") +
                        u", остальные отброшены без округления. Ошибка меньше "));
        AppendPower(line, e.newBase, -written);
        AppendText(line, " = " + ToUtf8(writer.Decimal(e.errorBound)) + ".");
        block.lines.push_back(std::move(line));
        break;
    }
    case Accuracy::Rounded: {
        const auto& rounding = std::get<DecimalWriting>(e.writing).rounding;
        Runs line = Line(ToUtf8(u"Ответ округлён до " + Number(kDecimalDigits) +
                                u" значащих цифр. Ошибка не больше 0" +
                                Text(1, writer.Separator()) + u"5·"));
        AppendPower(line, kDecimalBase, rounding->exponent - kDecimalDigits);
        AppendText(line, ".");
        block.lines.push_back(std::move(line));
        break;
    }
    }
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
