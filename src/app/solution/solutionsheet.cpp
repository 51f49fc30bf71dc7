#include "app/solution/solutionsheet.h"

#include "app/solution/sheetoutput.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"

#include <utility>

namespace radixel {

// The text is the sheet's own monospace view, so that what is read and copied says what is
// drawn.
SolutionSheet SolutionSheetOf(const Explanation& explanation) {
    sheet::Sheet built = sheet::BuildSheet(explanation);
    const QString text = QString::fromStdString(sheet::RenderText(built));
    return {std::move(built), text, sheetview::SuggestedName(explanation)};
}

} // namespace radixel
