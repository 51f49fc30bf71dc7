#pragma once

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
};

struct Invocation {
    enum class Action { Convert, Help, Version };
    Action action = Action::Convert;
    OutputMode mode;
    std::string oldBase;
    std::string newBase;
    // Nothing when the numbers come from standard input (no number, or "-").
    std::optional<std::string> number;
};

// A command line that asks for nothing the program does: what is wrong with it, in Russian.
struct UsageError {
    std::string what;
};

// The options may stand anywhere before "--", after which every argument is an operand; the
// first --help, --version or unknown option decides, as getopt_long's order does.
std::variant<Invocation, UsageError> ParseArguments(std::span<const std::string> arguments);

std::string_view HelpText();
std::string_view VersionText();

// The two lines on standard error for a usage error.
std::string UsageMessage(std::string_view what);

// A message on one line of its own: the line breaks of a message box become spaces, and any
// other control character, which could only come from an argument, becomes "?".
std::string OneLine(std::string message);

} // namespace radixel::cli
