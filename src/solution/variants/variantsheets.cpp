/*
 * Lays a variant set out as sheets: a page of tasks for one variant, one answer table for the set,
 * and the worked solution of a single task. The pages and the table take their runs from TaskRuns
 * and AnswerRuns, so numbers and bases look the same on both. SolutionSheet alone runs the
 * conversion again, because a Task keeps its answers but not the steps. Variant and task arguments
 * count from 0, must lie within the set, and are printed from 1.
 */
#include "solution/variants/variantsheets.h"

#include "solution/explanation/explanation.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/variants/variantoutput.h"

#include <string>
#include <utility>

namespace radixel::variants {

namespace {

// Lines left empty under a task for its working.
constexpr int kRoomLines = 6;
constexpr std::string_view kAnswerBlank = "________________";

// One run in normal script; an empty string still makes a line, which VariantSheet uses for its
// writing room.
sheet::Runs Plain(std::string text) {
    return {{std::move(text), sheet::Script::Normal}};
}

std::string VariantTitle(std::size_t variant) {
    return "Вариант " + std::to_string(variant + 1);
}

} // namespace

sheet::Sheet VariantSheet(const VariantSet& set, std::size_t variant) {
    sheet::Sheet page;
    sheet::Block head;
    head.title = VariantTitle(variant);
    head.lines.push_back(Plain(std::string(Topic()) + " · " + SetName(set)));
    head.lines.push_back(Plain("Фамилия, имя ______________________________   Класс ________"));
    page.blocks.push_back(std::move(head));
    const std::vector<Task>& tasks = set.variants[variant].tasks;
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        sheet::Block task;
        // The number and the task's runs are joined into one line, "1. " followed by the task,
        // rather than put in two lines of the block.
        sheet::Runs line = Plain(std::to_string(t + 1) + ". ");
        for (sheet::Run& run : TaskRuns(tasks[t], kAnswerBlank)) {
            line.push_back(std::move(run));
        }
        task.lines.push_back(std::move(line));
        for (int i = 0; i < kRoomLines; ++i) {
            task.lines.push_back(Plain(""));
        }
        page.blocks.push_back(std::move(task));
    }
    return page;
}

sheet::Sheet KeySheet(const VariantSet& set) {
    sheet::Block table;
    table.title = "Ответы · " + SetName(set);
    const int tasks = static_cast<int>(set.positions.size());
    const int variants = static_cast<int>(set.variants.size());
    // Row 0 holds the task numbers and column 0 the variant numbers, hence the extra one each way:
    // 30 variants of 5 tasks make 31 rows and 6 columns.
    table.rows = variants + 1;
    table.columns = tasks + 1;
    table.cells.push_back({0, 0, 1, Plain("Вариант"), sheet::Align::Left, sheet::Tone::Muted});
    for (int t = 0; t < tasks; ++t) {
        table.cells.push_back(
            {0, t + 1, 1, Plain(std::to_string(t + 1)), sheet::Align::Center, sheet::Tone::Muted});
    }
    for (int v = 0; v < variants; ++v) {
        table.cells.push_back(
            {v + 1, 0, 1, Plain(std::to_string(v + 1)), sheet::Align::Left, sheet::Tone::Normal});
        for (int t = 0; t < tasks; ++t) {
            const Task& task =
                set.variants[static_cast<std::size_t>(v)].tasks[static_cast<std::size_t>(t)];
            // The indices shift by one past the headings: variant 0, task 0 lands in row 1, column
            // 1.
            table.cells.push_back(
                {v + 1, t + 1, 1, AnswerRuns(task), sheet::Align::Left, sheet::Tone::Normal});
        }
    }
    // There is one rule fewer than there are rows, and likewise for the columns below, so 31 rows
    // get 30 horizontal rules.
    for (int row = 0; row < variants; ++row) {
        table.rules.push_back({sheet::Rule::Direction::Horizontal, row, 0, tasks});
    }
    for (int column = 1; column <= tasks; ++column) {
        table.rules.push_back({sheet::Rule::Direction::Vertical, column, 0, variants});
    }
    sheet::Sheet key;
    key.blocks.push_back(std::move(table));
    return key;
}

sheet::Sheet SolutionSheet(const VariantSet& set, std::size_t variant, std::size_t task) {
    const Task& shown = set.variants[variant].tasks[task];
    // Kept in a local for the whole function, since both requests made below point at these texts.
    const TaskTexts texts = TextsOf(shown);
    const ConvertOutcome outcome = RunConvert(texts.Request());
    sheet::Sheet solution;
    sheet::Block head;
    head.title = VariantTitle(variant) + ", задача " + std::to_string(task + 1);
    head.lines.push_back(TaskRuns(shown, "?"));
    solution.blocks.push_back(std::move(head));
    // If the conversion returned an error, the sheet keeps its heading and has no solution blocks.
    if (const auto* conversion = std::get_if<Conversion>(&outcome)) {
        for (sheet::Block& block :
             sheet::BuildSheet(ExplainConversion(texts.Request(), *conversion)).blocks) {
            solution.blocks.push_back(std::move(block));
        }
    }
    return solution;
}

} // namespace radixel::variants
