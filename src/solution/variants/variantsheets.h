#pragma once

#include "solution/sheet/sheet.h"
#include "solution/variants/variantset.h"

#include <cstddef>

// A set of variants as sheets for paper, laid out as the worked solutions are: a page for each
// variant, the key as one table, and each task's worked solution under its heading.
namespace radixel::variants {

// «Вариант N», lines for the name and the class, then the numbered tasks, each with a blank for
// the answer and room to write the working under it.
sheet::Sheet VariantSheet(const VariantSet& set, std::size_t variant);

// One table: a row for each variant, a column for each task, every answer with its base.
sheet::Sheet KeySheet(const VariantSet& set);

// The worked solution of one task, headed by its variant, its number and the task.
sheet::Sheet SolutionSheet(const VariantSet& set, std::size_t variant, std::size_t task);

} // namespace radixel::variants
