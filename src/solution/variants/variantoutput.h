#pragma once

#include "solution/sheet/sheet.h"
#include "solution/variants/variantset.h"

#include <string>
#include <string_view>

// A set of variants written out: its tasks and answers as runs with the bases as subscripts,
// which the printed pages lay out, the set and its key as text, and the set as a Moodle question
// bank in GIFT.
namespace radixel::variants {

// "Перевод чисел из одной системы счисления в другую", the topic every page names.
std::string_view Topic();
// "Набор 4711": what ties the pages, the key and a question bank to the number they came from.
std::string SetName(const VariantSet& set);
// The name a file of the set goes by, without its extension: the topic and the set's number.
std::string FileStem(const VariantSet& set);

// "201₁₀ = <blank>₂": the task with its bases as subscripts, the blank left for the answer.
sheet::Runs TaskRuns(const Task& task, std::string_view blank);
// "0,0(0011)₂": the exact value, and when the result field cuts it short, "≈ 0,000110₂" after.
sheet::Runs AnswerRuns(const Task& task);

// Every variant with its numbered tasks, then the key: a line of answers for each variant.
std::string SetText(const VariantSet& set);

// A GIFT question bank: a category for the set and one for each variant, each task a short-answer
// question accepting the Convert command's result and the exact value.
std::string GiftText(const VariantSet& set);
// The text with GIFT's special characters (~ = # { } : and the backslash) escaped.
std::string GiftEscaped(std::string_view text);

} // namespace radixel::variants
