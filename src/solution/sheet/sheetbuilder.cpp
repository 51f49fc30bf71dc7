#include "solution/sheet/sheetbuilder.h"

#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <utility>
#include <variant>

namespace radixel::sheet {

namespace {

// Between two powers of two the digits are regrouped; every other pair goes through base 10,
// in which a decimal number already stands.
void AddRoute(detail::SheetWriter& writer, const Explanation& e, bool bitGroups) {
    if (bitGroups) {
        detail::BitGroups(writer);
        return;
    }
    if (e.oldBase != kDecimalBase) {
        detail::ExpandedForm(writer);
    }
    if (const auto* radix = std::get_if<RadixWriting>(&e.writing)) {
        detail::DivisionLadder(writer);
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
    // It reads every digit of the number: asked once.
    const bool bitGroups = detail::BitGroupsFit(explanation);
    detail::Task(writer, bitGroups);
    AddRoute(writer, explanation, bitGroups);
    detail::Answer(writer);
    detail::Check(writer, !bitGroups && explanation.oldBase != kDecimalBase);
    return writer.Take();
}

} // namespace radixel::sheet
