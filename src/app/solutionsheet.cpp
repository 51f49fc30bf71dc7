#include "app/solutionsheet.h"

#include "engine/explaintext.h"

#include <algorithm>

namespace radixel {

namespace {

// The digits of a huge result come as one line; drawn whole it would be a picture too wide to
// make. Broken into pieces it scrolls down instead, as the old text window wrapped it.
constexpr qsizetype kLongestLine = 100;

} // namespace

// The steps as lines of monospace text, one block, until the sheet builder and its text view
// are at hand: then this becomes { BuildSheet(explanation), RenderText(sheet) } and nothing
// else in the window changes.
SolutionSheet SolutionSheetOf(const Explanation& explanation) {
    sheet::Block block;
    for (const Text& line : StepLines(explanation)) {
        const QString text = QString::fromStdU16String(line);
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype length = std::min(kLongestLine, text.size() - start);
            // A character outside the BMP stays whole.
            if (start + length < text.size() && text[start + length].isLowSurrogate()) {
                --length;
            }
            block.lines.push_back({{text.mid(start, length).toStdString(), sheet::Script::Normal}});
            start += length;
        }
    }
    return {sheet::Sheet{{std::move(block)}}, QString::fromStdU16String(StepsText(explanation))};
}

} // namespace radixel
