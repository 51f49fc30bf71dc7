#include "app/solutionsheet.h"

#include "engine/explaintext.h"

namespace radixel {

// The steps as lines of monospace text, one block, until the sheet builder and its text view
// are at hand: then this becomes { BuildSheet(explanation), RenderText(sheet) } and nothing
// else in the window changes.
SolutionSheet SolutionSheetOf(const Explanation& explanation) {
    sheet::Block block;
    for (const Text& line : StepLines(explanation)) {
        block.lines.push_back(
            {{QString::fromStdU16String(line).toStdString(), sheet::Script::Normal}});
    }
    return {sheet::Sheet{{std::move(block)}}, QString::fromStdU16String(StepsText(explanation))};
}

} // namespace radixel
