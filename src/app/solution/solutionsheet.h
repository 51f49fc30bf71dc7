#pragma once

#include "solution/explanation/explanation.h"
#include "solution/sheet/sheet.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/variants/taskkind.h"

#include <QString>
#include <optional>

namespace radixel {

// What the "Решение" window shows for an explanation: the sheet it draws and the same steps
// as plain text (its accessible description, the text it copies).
struct SolutionSheet {
    sheet::Sheet sheet;
    QString text;
    QString name; // what a saved or printed copy is called, without an extension
    // Tasks like this conversion, for a class set of variants; none for a number no task takes.
    std::optional<variants::KindRequest> kind;
};

SolutionSheet SolutionSheetOf(const Explanation& explanation);
// The same with the step a checked answer went wrong at marked.
SolutionSheet SolutionSheetOf(const Explanation& explanation,
                              const std::optional<sheet::StepMark>& mark);

// Tasks like the conversion: its pair, its digit counts and its fraction's form.
std::optional<variants::KindRequest> LikeKindOf(const Explanation& explanation);

} // namespace radixel
