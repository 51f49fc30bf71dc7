#pragma once

#include "cli/options.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The command line of radixel-convert as coreutils have theirs: its options and operands, the
// help, the version, and the form of every message it prints.
namespace radixel::cli {

inline constexpr std::string_view kProgram = "radixel-convert";

// What is printed for a conversion: its result or its exact value, and the steps after it.
struct OutputMode {
    bool exact = false;
    bool steps = false;
    bool check = false; // a student's answer checked instead of the result printed
};

// A class set of variants asked for with --variants: the counts as given (the set's maker checks
// their bounds), the kinds by name, in order.
struct VariantsChoice {
    enum class Format { Text, Gift };
    std::int64_t variants = 0;
    std::optional<std::int64_t> tasks;
    std::vector<std::string> kinds;
    std::optional<std::uint64_t> set; // none: a number drawn at random
    Format format = Format::Text;
};

struct Invocation {
    enum class Action { Convert, Variants, Help, Version };
    Action action = Action::Convert;
    OutputMode mode;
    std::string oldBase;
    std::string newBase;
    // Nothing when the numbers come from standard input (no number, or "-").
    std::optional<std::string> number;
    // With --check: the answer to the number; nothing when lines of both come from standard
    // input.
    std::optional<std::string> answer;
    VariantsChoice variants;
};

// The options as getopt_long reads them (see SplitArguments); on Windows "/?" before "--" asks
// for the help, as it does of the system's own programs.
std::variant<Invocation, UsageError> ParseArguments(std::span<const std::string> arguments);

// The usage, the options of the table with their help, the home page and where faults go.
std::string HelpText();
std::string_view VersionText();

// The two lines on standard error for a usage error.
std::string UsageMessage(std::string_view what);

} // namespace radixel::cli
