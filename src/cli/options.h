#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Options as getopt_long reads them, with its messages in Russian: long options and their
// unambiguous abbreviations, "--name=VALUE" and "--name VALUE", short letters that may be
// grouped ("-hV", "-n5", "-n 5"), options anywhere before "--", and "-" as an operand.
namespace radixel::cli {

// A command line that asks for nothing the program does: what is wrong with it, in Russian,
// as one sentence without the program's name.
struct UsageError {
    std::string what;
};

struct OptionName {
    std::string_view name;       // the long name, without "--"
    char letter = '\0';          // the short name; none when '\0'
    std::string_view value = {}; // the value's name in the help ("N"); none: takes no value
    bool endsTheOptions = false; // --help, --version: what stands after it is not looked at
};

struct GivenOption {
    std::size_t index; // into the table of options
    std::string value; // empty for an option that takes none
};

struct SplitCommandLine {
    std::vector<GivenOption> options; // in the order given, up to one that ends the options
    std::vector<std::string> operands;
};

// The first unknown, ambiguous or ill-valued option decides, as it does for getopt_long.
std::variant<SplitCommandLine, UsageError> SplitArguments(std::span<const OptionName> options,
                                                          std::span<const std::string> arguments);

// An argument as a message names it: in «», on the message's one line.
std::string Quoted(std::string_view argument);

// The length of the well-formed UTF-8 character at the start of text; 0 when its first byte
// starts none.
std::size_t CharacterLength(std::string_view text);

// A message on one line of its own: the line breaks of a message box become spaces, and any
// other control character or a byte that is no UTF-8, which could only come from an argument
// or a line, becomes "?".
std::string OneLine(std::string message);

} // namespace radixel::cli
