#pragma once

#include "cli/options.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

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

struct Invocation {
    enum class Action { Convert, Help, Version };
    Action action = Action::Convert;
    OutputMode mode;
    std::string oldBase;
    std::string newBase;
    // Nothing when the numbers come from standard input (no number, or "-").
    std::optional<std::string> number;
    // With --check: the answer to the number; nothing when lines of both come from standard
    // input.
    std::optional<std::string> answer;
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
