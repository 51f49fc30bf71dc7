/*
 * Turns the arguments into an Invocation or a UsageError, and holds the help, the version and the
 * form of messages. ParseArguments walks the arguments once: options set flags or end the parse,
 * and operands are gathered as views into the caller's strings. WithOperands then checks how many
 * there are and copies them into the Invocation. What the operands say is not checked here, so a
 * base of "99" passes. An argument named in an error goes through Quoted, and so through OneLine.
 */
#include "cli/commandline.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace radixel::cli {

namespace {

constexpr std::string_view kHelp =
    "Использование: radixel-convert [ПАРАМЕТР]... ОСНОВАНИЕ НОВОЕ_ОСНОВАНИЕ [ЧИСЛО]\n"
    "Переводит ЧИСЛО из системы счисления с основанием ОСНОВАНИЕ в систему\n"
    "с основанием НОВОЕ_ОСНОВАНИЕ (от 2 до 16). Дробная часть отделяется \",\".\n"
    "Без ЧИСЛА или с \"-\" числа читаются со стандартного ввода, по одному в строке.\n"
    "Всё после \"--\" — не параметры, даже если начинается с \"-\".\n"
    "\n"
    "  --steps    после результата показать решение по шагам; в пакетном режиме\n"
    "             каждый результат с решением кончается пустой строкой\n"
    "  --exact    вместо результата показать точную запись числа с периодом\n"
    "             в скобках: 0,1 из 10 в 2 даёт 0,0(0011)\n"
    "  --help     показать эту справку\n"
    "  --version  показать версию и лицензию\n";

// The macros must expand to string literals, as they are joined with their neighbours at compile
// time.
constexpr std::string_view kVersion = "radixel-convert (Radixel) " RADIXEL_VERSION "\n"
                                      "Copyright (C) " RADIXEL_COPYRIGHT "\n"
                                      "Лицензия MIT <https://opensource.org/licenses/MIT>.\n"
                                      "Это свободное ПО: вы можете изменять и распространять его.\n"
                                      "Нет НИКАКИХ ГАРАНТИЙ в пределах, допускаемых законом.\n";

// An argument as a message names it: in quotes, on the message's one line.
std::string Quoted(std::string_view argument) {
    return "«" + OneLine(std::string(argument)) + "»";
}

enum class Option { Steps, Exact, Help, Version };

// A new option needs an entry here and a case in ParseArguments; without the entry it is reported
// as unknown.
constexpr std::pair<std::string_view, Option> kOptions[] = {{"--steps", Option::Steps},
                                                            {"--exact", Option::Exact},
                                                            {"--help", Option::Help},
                                                            {"--version", Option::Version}};

std::optional<Option> FindOption(std::string_view argument) {
    // Only the whole name matches, so an abbreviation such as "--ver" is unknown.
    const auto* found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                     [&](const auto& option) { return option.first == argument; });
    return found == std::end(kOptions) ? std::nullopt : std::optional(found->second);
}

// None of the options takes a value: "--steps=1" is named as what it is.
std::string UnknownOption(std::string_view argument) {
    // Without "=" the name is the whole argument and the size test below fails. "--exact=" gives
    // the 7 bytes "--exact" out of 8, a known option, while "--foo=1" is quoted whole as unknown.
    const std::string_view name = argument.substr(0, argument.find('='));
    if (name.size() < argument.size() && FindOption(name)) {
        return "параметр " + Quoted(name) + " не принимает значения";
    }
    return "неизвестный параметр " + Quoted(argument);
}

std::variant<Invocation, UsageError> WithOperands(Invocation invocation,
                                                  const std::vector<std::string_view>& operands) {
    switch (operands.size()) {
    case 0:
        return UsageError{"не указаны ОСНОВАНИЕ и НОВОЕ_ОСНОВАНИЕ"};
    case 1:
        return UsageError{"не указано НОВОЕ_ОСНОВАНИЕ после " + Quoted(operands[0])};
    case 2:
    case 3:
        break;
    default:
        // The first operand too many is named: "10 2 5 7 8" complains of "7".
        return UsageError{"лишний аргумент " + Quoted(operands[3])};
    }
    invocation.oldBase = operands[0];
    invocation.newBase = operands[1];
    // An empty third operand is still a number; only "-" or none leaves the field unset.
    if (operands.size() == 3 && operands[2] != "-") {
        invocation.number = std::string(operands[2]);
    }
    return invocation;
}

} // namespace

std::variant<Invocation, UsageError> ParseArguments(std::span<const std::string> arguments) {
    Invocation invocation;
    std::vector<std::string_view> operands;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        // A lone "-" is an operand, and so is an empty argument. "-5" counts as an option unless
        // "--" came before it: "10 2 -- -5".
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::optional<Option> option = FindOption(argument);
        if (!option) {
            return UsageError{UnknownOption(argument)};
        }
        switch (*option) {
        case Option::Steps:
            invocation.mode.steps = true;
            break;
        case Option::Exact:
            invocation.mode.exact = true;
            break;
        case Option::Help:
            // Returns before the operands are counted, so the help needs no bases.
            invocation.action = Invocation::Action::Help;
            return invocation;
        case Option::Version:
            invocation.action = Invocation::Action::Version;
            return invocation;
        }
    }
    return WithOperands(std::move(invocation), operands);
}

std::string_view HelpText() {
    return kHelp;
}

std::string_view VersionText() {
    return kVersion;
}

// The text goes in as it stands, so it must already be on one line for the message to keep to two.
std::string UsageMessage(std::string_view what) {
    std::string message(kProgram);
    message += ": ";
    message += what;
    message += "\nПодробнее: ";
    message += kProgram;
    message += " --help\n";
    return message;
}

std::string OneLine(std::string message) {
    std::replace(message.begin(), message.end(), '\r', ' ');
    // The cast matters where char is signed: the bytes of Cyrillic letters in UTF-8, all 0x80 or
    // above, would be negative there and turn into "?".
    std::replace_if(
        message.begin(), message.end(),
        [](char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == '\x7f'; }, '?');
    return message;
}

} // namespace radixel::cli
