#pragma once

#include "solution/explanation/explanation.h"
#include "solution/sheet/sheet.h"

#include <QString>

namespace radixel {

// What the "Решение" window shows for an explanation: the sheet it draws and the same steps
// as plain text (its accessible description, the text it copies).
struct SolutionSheet {
    sheet::Sheet sheet;
    QString text;
    QString name; // what a saved or printed copy is called, without an extension
};

SolutionSheet SolutionSheetOf(const Explanation& explanation);

} // namespace radixel
