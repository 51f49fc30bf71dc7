// The options as getopt_long reads them, on a table of options of the test's own, so that the
// forms of the program's future options (values, letters with values) are held too.

#include "cli/options.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace radixel::cli {
namespace {

// The names are picked to clash: tasks and task-kind share a beginning, so --t fits both while
// --task-k fits one. A non-empty third field marks an option that takes a value, and '\0' stands
// for no letter. The last field marks help and version, after which the rows below expect reading
// to stop.
constexpr std::array<OptionName, 6> kOptions = {{
    {"steps"},
    {"exact"},
    {"tasks", 't', "K"},
    {"task-kind", '\0', "ВИД"},
    {"help", 'h', {}, true},
    {"version", 'V', {}, true},
}};

// What was given, as one line: "--name=value" for each option in order, then "|" and the
// operands; or "error: " and the sentence.
std::string Given(const std::vector<std::string>& arguments) {
    // An option comes back as an index into kOptions, so the same table must be used here and in
    // the lookups below.
    const auto split = SplitArguments(kOptions, arguments);
    if (const auto* error = std::get_if<UsageError>(&split)) {
        return "error: " + error->what;
    }
    std::string shown;
    // Options are written before operands wherever they stood, so 16 --steps 2 --exact becomes
    // "--steps --exact | 16 2".
    for (const GivenOption& option : std::get<SplitCommandLine>(split).options) {
        shown += "--" + std::string(kOptions[option.index].name);
        // The table decides whether "=" is written, not the value, so an empty value still shows:
        // --tasks= gives "--tasks= |".
        if (!kOptions[option.index].value.empty()) {
            shown += "=" + option.value;
        }
        shown += " ";
    }
    shown += "|";
    for (const std::string& operand : std::get<SplitCommandLine>(split).operands) {
        shown += " " + operand;
    }
    return shown;
}

// The name becomes part of the test's name, so it must be unique in the table and hold just
// letters, digits and underscores.
struct SplitCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* given;
};

// GoogleTest finds this by the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitArgumentsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitArgumentsTest, ReadsTheOptionsAsGetoptLong) {
    EXPECT_EQ(Given(GetParam().arguments), GetParam().given);
}

// A leading dash is read by its place: -5 alone is an unknown letter, after -- it is an operand,
// and right after --tasks the -4 is the value. In a group the letters go left to right, so -Vt1
// ends at V and t1 is not read, and -hx does not complain of x. An error names the whole UTF-8
// letter, both bytes of ж, and shows a line feed as "?".
INSTANTIATE_TEST_SUITE_P(
    Table, SplitArgumentsTest,
    testing::Values(
        SplitCase{"operands_only", {"16", "2", "ff"}, "| 16 2 ff"},
        SplitCase{"options_anywhere", {"16", "--steps", "2", "--exact"}, "--steps --exact | 16 2"},
        SplitCase{"dash_is_an_operand", {"16", "2", "-"}, "| 16 2 -"},
        SplitCase{"after_double_dash_all_operands",
                  {"--steps", "--", "--exact", "-5", "--"},
                  "--steps | --exact -5 --"},
        SplitCase{"abbreviation", {"--ste", "--ex"}, "--steps --exact |"},
        SplitCase{"one_letter_abbreviation", {"--v"}, "--version |"},
        SplitCase{"ambiguous_abbreviation",
                  {"--t"},
                  "error: параметр «--t» неоднозначен: это может быть --tasks или --task-kind."},
        SplitCase{"exact_name_beats_longer_names", {"--tasks=3"}, "--tasks=3 |"},
        SplitCase{"value_after_equals", {"--task-k=чётные", "1"}, "--task-kind=чётные | 1"},
        SplitCase{"empty_value_after_equals", {"--tasks="}, "--tasks= |"},
        SplitCase{"value_as_the_next_argument", {"--tasks", "-4", "x"}, "--tasks=-4 | x"},
        SplitCase{"missing_value", {"16", "--tasks"}, "error: параметру «--tasks» нужно значение."},
        SplitCase{
            "value_not_taken", {"--ex=1"}, "error: параметр «--exact» не принимает значения."},
        SplitCase{
            "unknown_long", {"--bogus=1", "--help"}, "error: неизвестный параметр «--bogus=1»."},
        SplitCase{"bare_equals", {"--=1"}, "error: неизвестный параметр «--=1»."},
        SplitCase{"short_letters", {"-h"}, "--help |"},
        SplitCase{"short_value_attached", {"-t5", "a"}, "--tasks=5 | a"},
        SplitCase{"short_value_separate", {"-t", "5"}, "--tasks=5 |"},
        SplitCase{"short_missing_value", {"-t"}, "error: параметру «-t» нужно значение."},
        SplitCase{"grouped_letters_end_at_help", {"-hx"}, "--help |"},
        SplitCase{"grouped_letters_with_value", {"-Vt1"}, "--version |"},
        SplitCase{"unknown_letter", {"-x"}, "error: неизвестный параметр «-x»."},
        SplitCase{"negative_number", {"10", "2", "-5"}, "error: неизвестный параметр «-5»."},
        SplitCase{"cyrillic_letter_named_whole", {"-жt"}, "error: неизвестный параметр «-ж»."},
        SplitCase{"control_character_shown", {"--a\nb"}, "error: неизвестный параметр «--a?b»."},
        // What stands after --help or --version is not looked at.
        SplitCase{"help_decides", {"--steps", "--help", "--bogus"}, "--steps --help |"},
        SplitCase{"unknown_before_help_decides",
                  {"--bogus", "--help"},
                  "error: неизвестный параметр «--bogus»."}),
    [](const testing::TestParamInfo<SplitCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace radixel::cli
