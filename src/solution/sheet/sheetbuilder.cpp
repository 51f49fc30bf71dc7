#include "solution/sheet/sheetbuilder.h"

#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <utility>
#include <variant>

namespace radixel::sheet {

namespace {

// Between two powers of two the digits are regrouped; every other pair goes through base 10,
// in which a decimal number already stands.
void AddRoute(detail::SheetWriter& writer, const Explanation& e) {
    if (detail::BitGroupsFit(e)) {
        detail::BitGroups(writer);
        return;
    }
    if (e.oldBase != kDecimalBase) {
        detail::ExpandedForm(writer);
    }
    if (const auto* radix = std::get_if<RadixWriting>(&e.writing)) {
        detail::DivisionLadder(writer, *radix);
        if (e.exact.hasFraction) {
            detail::MultiplicationColumn(writer, *radix);
        }
    } else {
        detail::DecimalWritingBlock(writer, std::get<DecimalWriting>(e.writing));
    }
}

} // namespace

bool UsesBitGroups(const Explanation& explanation) {
    return detail::BitGroupsFit(explanation);
}

Sheet BuildSheet(const Explanation& explanation) {
    return BuildSheet(explanation, std::nullopt);
}

Sheet BuildSheet(const Explanation& explanation, const std::optional<StepMark>& mark) {
    detail::SheetWriter writer(explanation, mark);
    AddRoute(writer, explanation);
    detail::Answer(writer);
    Sheet sheet = writer.Take();
    if (sgn(explanation.value) < 0) {
        auto& lines = sheet.blocks.front().lines;
        lines.insert(lines.begin(),
                     detail::Line("Число отрицательное: переводим его модуль, а минус "
                                  "ставим перед ответом."));
    }
    return sheet;
}

} // namespace radixel::sheet
