/*
 * Turns a finished variant set into text: runs with subscript bases, a plain listing with its key,
 * and a GIFT question bank. TaskRuns and AnswerRuns build the pieces that SetText flattens through
 * sheet::RunsText, while GiftText words its own question and collects the accepted spellings of
 * the answer. Nothing here converts numbers or keeps state; the functions read the texts already
 * stored in each Task. The Task texts use "," before the fraction and "(" for a period, and
 * several choices below rest on finding those characters.
 */
#include "solution/variants/variantoutput.h"

#include "solution/sheet/sheettext.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace radixel::variants {

namespace {

// The cast makes std::to_string print the base as a decimal number, 16 as "16", whatever type Base
// is.
std::string BaseText(Base base) {
    return std::to_string(static_cast<unsigned>(base));
}

// "1 вариант", "2 варианта", "5 вариантов".
std::string Counted(std::size_t count, std::string_view one, std::string_view few,
                    std::string_view many) {
    // The last two digits are looked at first because 11 to 14 take the "many" form in spite of
    // their last digit: 12 gives "12 вариантов", while 22 gives "22 варианта" and 21 gives "21
    // вариант". 112 goes the way of 12, since 112 % 100 is 12.
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    std::string_view word = many;
    if (lastTwo < 11 || lastTwo > 14) {
        word = last == 1 ? one : last >= 2 && last <= 4 ? few : many;
    }
    return std::to_string(count) + " " + std::string(word);
}

// The index counts from 0 and the title from 1, so index 0 is "Вариант 1".
std::string VariantTitle(std::size_t index) {
    return "Вариант " + std::to_string(index + 1);
}

// A comma in either text counts, so the student is told about the fraction whether it stands in
// the number given or in its exact answer.
bool HasFraction(const Task& task) {
    return task.number.find(',') != std::string::npos || task.exact.find(',') != std::string::npos;
}

std::string QuestionText(const Task& task) {
    const sheet::Runs number{{task.number, sheet::Script::Normal},
                             {BaseText(task.from), sheet::Script::Sub}};
    std::string text = "Переведите число " + sheet::RunsText(number) +
                       " в систему счисления с основанием " + BaseText(task.to) + ".";
    if (HasFraction(task)) {
        text += " Дробную часть отделите запятой";
        // The hint about brackets hangs on the exact value, not the result field: a result cut
        // short has no period to show, but the exact form with brackets is accepted as an answer
        // too.
        text += task.exact.find('(') != std::string::npos ? ", период запишите в скобках." : ".";
    }
    return text;
}

// The forms a student's answer may take: the result and the exact value, with "," or ".".
std::vector<std::string> AcceptedAnswers(const Task& task) {
    std::vector<std::string> accepted;
    // Exact "0,0(0011)" with answer "0,000110" gives four forms: each with its comma, then with a
    // dot. When both texts are "101" the search below drops the three repeats and one form is
    // left.
    for (const std::string& form : {task.exact, task.answer}) {
        std::string dotted = form;
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        for (const std::string& written : {form, dotted}) {
            if (std::find(accepted.begin(), accepted.end(), written) == accepted.end()) {
                accepted.push_back(written);
            }
        }
    }
    return accepted;
}

} // namespace

std::string_view Topic() {
    return "Перевод чисел из одной системы счисления в другую";
}

std::string SetName(const VariantSet& set) {
    return "Набор " + std::to_string(set.number);
}

std::string FileStem(const VariantSet& set) {
    return "Перевод чисел, набор " + std::to_string(set.number);
}

sheet::Runs TaskRuns(const Task& task, std::string_view blank) {
    return {{task.number, sheet::Script::Normal},
            {BaseText(task.from), sheet::Script::Sub},
            {" = " + std::string(blank), sheet::Script::Normal},
            {BaseText(task.to), sheet::Script::Sub}};
}

// The base is repeated after the rounded value, so that each of the two numbers carries its own
// subscript.
sheet::Runs AnswerRuns(const Task& task) {
    sheet::Runs runs{{task.exact, sheet::Script::Normal}, {BaseText(task.to), sheet::Script::Sub}};
    if (!task.answerExact) {
        runs.push_back({" ≈ " + task.answer, sheet::Script::Normal});
        runs.push_back({BaseText(task.to), sheet::Script::Sub});
    }
    return runs;
}

std::string SetText(const VariantSet& set) {
    // The task count comes from the positions and then indexes every variant's tasks, so each
    // variant must hold at least that many; MakeVariantSet sizes them so.
    const std::size_t tasks = set.positions.size();
    std::string text = std::string(Topic()) + "\n" + SetName(set) + ": " +
                       Counted(set.variants.size(), "вариант", "варианта", "вариантов") + " по " +
                       Counted(tasks, "задаче", "задачи", "задач") + "\n";
    for (std::size_t v = 0; v < set.variants.size(); ++v) {
        text += "\n" + VariantTitle(v) + "\n";
        for (std::size_t t = 0; t < tasks; ++t) {
            text += "  " + std::to_string(t + 1) + ". " +
                    sheet::RunsText(TaskRuns(set.variants[v].tasks[t], "…")) + "\n";
        }
    }
    text += "\nОтветы\n";
    for (std::size_t v = 0; v < set.variants.size(); ++v) {
        text += VariantTitle(v) + ":";
        for (std::size_t t = 0; t < tasks; ++t) {
            // A space comes before the first answer and "; " before the later ones, which gives
            // "Вариант 1: 1) …; 2) …" with no separator left at the end.
            text += (t == 0 ? " " : "; ") + std::to_string(t + 1) + ") " +
                    sheet::RunsText(AnswerRuns(set.variants[v].tasks[t]));
        }
        text += "\n";
    }
    return text;
}

std::string GiftEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // The backslash is in the list as well, so one already in the text is doubled and not read
        // as an escape. Going byte by byte leaves Cyrillic whole: no byte of a multi-byte UTF-8
        // character equals an ASCII one.
        if (std::string_view("~=#{}:\\").find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

std::string GiftText(const VariantSet& set) {
    const std::string category = "$CATEGORY: $course$/top/Radixel/" + SetName(set);
    std::string text = "// " + std::string(Topic()) + ", " + SetName(set) + "\n\n";
    for (std::size_t v = 0; v < set.variants.size(); ++v) {
        // A category line holds for the questions after it until the next one, so it has to come
        // before the variant's tasks. The slashes nest the variant under the set.
        text += category + "/" + VariantTitle(v) + "\n\n";
        const std::vector<Task>& tasks = set.variants[v].tasks;
        for (std::size_t t = 0; t < tasks.size(); ++t) {
            const std::string name =
                SetName(set) + ", " + VariantTitle(v) + ", задача " + std::to_string(t + 1);
            // Only the name, the question and the answers are escaped; the "::", braces and "="
            // written here are GIFT's own marks and must stay bare. Each "=" starts one more
            // correct answer.
            text += "::" + GiftEscaped(name) + "::" + GiftEscaped(QuestionText(tasks[t])) + " {";
            for (const std::string& answer : AcceptedAnswers(tasks[t])) {
                text += " =" + GiftEscaped(answer);
            }
            // The blank line ends the question; without it the next one would run into this one.
            text += " }\n\n";
        }
    }
    return text;
}

} // namespace radixel::variants
