#include "cli/commandline.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace radixel::cli {

namespace {

constexpr std::string_view kHelp =
    "Использование: radixel-convert [ПАРАМЕТР]... ОСНОВАНИЕ НОВОЕ_ОСНОВАНИЕ [ЧИСЛО | -]\n"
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

constexpr std::string_view kVersion = "radixel-convert (Radixel) " RADIXEL_VERSION "\n"
                                      "Copyright (C) " RADIXEL_COPYRIGHT "\n"
                                      "Лицензия MIT <https://opensource.org/licenses/MIT>.\n"
                                      "Это свободное ПО: вы можете изменять и распространять его.\n"
                                      "Нет НИКАКИХ ГАРАНТИЙ в пределах, допускаемых законом.\n";

// An argument as a message names it: in quotes, on the message's one line.
std::string Quoted(std::string_view argument) {
    return "«" + OneLine(std::string(argument)) + "»";
}

// An argument of the form --option=value for one of the options, which take no value.
bool IsOptionWithValue(std::string_view argument) {
    const std::string_view name = argument.substr(0, argument.find('='));
    return name.size() < argument.size() &&
           (name == "--steps" || name == "--exact" || name == "--help" || name == "--version");
}

std::string UnknownOption(std::string_view argument) {
    if (IsOptionWithValue(argument)) {
        return "параметр " + Quoted(argument.substr(0, argument.find('='))) +
               " не принимает значения";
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
        return UsageError{"лишний аргумент " + Quoted(operands[3])};
    }
    invocation.oldBase = operands[0];
    invocation.newBase = operands[1];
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
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--steps") {
            invocation.mode.steps = true;
        } else if (argument == "--exact") {
            invocation.mode.exact = true;
        } else if (argument == "--help") {
            invocation.action = Invocation::Action::Help;
            return invocation;
        } else if (argument == "--version") {
            invocation.action = Invocation::Action::Version;
            return invocation;
        } else {
            return UsageError{UnknownOption(argument)};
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
    std::replace_if(
        message.begin(), message.end(),
        [](char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == '\x7f'; }, '?');
    return message;
}

} // namespace radixel::cli
