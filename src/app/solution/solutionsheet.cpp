#include "app/solution/solutionsheet.h"

#include "app/solution/sheetoutput.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace radixel {

// The text is the sheet's own monospace view, so that what is read and copied says what is
// drawn.
SolutionSheet SolutionSheetOf(const Explanation& explanation) {
    return SolutionSheetOf(explanation, std::nullopt);
}

SolutionSheet SolutionSheetOf(const Explanation& explanation,
                              const std::optional<sheet::StepMark>& mark) {
    sheet::Sheet built = sheet::BuildSheet(explanation, mark);
    const QString text = QString::fromStdString(sheet::RenderText(built));
    return {std::move(built), text, sheetview::SuggestedName(explanation), LikeKindOf(explanation)};
}

// The sign plays no part in a task's steps: tasks are like the number's magnitude.
std::optional<variants::KindRequest> LikeKindOf(const Explanation& explanation) {
    if (explanation.oldBase == explanation.newBase) {
        return std::nullopt;
    }
    Text number = explanation.number;
    if (!number.empty() && (number.front() == u'-' || number.front() == u'+')) {
        number.erase(0, 1);
    }
    std::string example = ToUtf8(number);
    std::replace(example.begin(), example.end(), '.', ',');
    const std::string name = variants::KindName(
        {explanation.oldBase, explanation.newBase, variants::Shape::Like, example});
    auto parsed = variants::ParseKind(name);
    if (const auto* kind = std::get_if<variants::KindRequest>(&parsed)) {
        return *kind;
    }
    return std::nullopt;
}

} // namespace radixel
