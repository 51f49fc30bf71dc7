#include "cli/commandline.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace radixel::cli {

namespace {

// What is wrong with an option's value, as one sentence; nothing when the value is taken.
using OptionError = std::optional<std::string>;

// One option: how it is written, its lines in the help ("\n" between them), and what it
// changes in the invocation. Adding an option is one entry here; one with a value names the
// value (OptionName::value) and checks it in its apply.
struct Option {
    OptionName name;
    std::string_view help;
    OptionError (*apply)(Invocation& invocation, std::string_view value);
};

OptionError ShowSteps(Invocation& invocation, std::string_view /*value*/) {
    invocation.mode.steps = true;
    return std::nullopt;
}

OptionError ShowExact(Invocation& invocation, std::string_view /*value*/) {
    invocation.mode.exact = true;
    return std::nullopt;
}

OptionError CheckAnswers(Invocation& invocation, std::string_view /*value*/) {
    invocation.mode.check = true;
    return std::nullopt;
}

OptionError AskForHelp(Invocation& invocation, std::string_view /*value*/) {
    invocation.action = Invocation::Action::Help;
    return std::nullopt;
}

OptionError AskForVersion(Invocation& invocation, std::string_view /*value*/) {
    invocation.action = Invocation::Action::Version;
    return std::nullopt;
}

// In the order of the help.
constexpr std::array kOptions = {
    Option{{"steps"},
           "после результата показать решение по шагам; в пакетном режиме\n"
           "каждый результат с решением кончается пустой строкой",
           ShowSteps},
    Option{{"exact"},
           "вместо результата показать точную запись числа с периодом\n"
           "в скобках: 0,1 из 10 в 2 даёт 0,0(0011)",
           ShowExact},
    Option{{"check"},
           "проверить ОТВЕТ ученика к ЧИСЛУ: «Верно» или первая неверная\n"
           "цифра, шаг решения, который её даёт, и обычная ошибка; код 0 —\n"
           "верно, 1 — неверно; без ЧИСЛА и ОТВЕТА читает строки «ЧИСЛО ОТВЕТ»",
           CheckAnswers},
    Option{{"help", 'h', {}, true}, "показать эту справку", AskForHelp},
    Option{{"version", 'V', {}, true}, "показать версию и лицензию", AskForVersion},
};

const std::vector<OptionName>& OptionNames() {
    static const std::vector<OptionName> names = [] {
        std::vector<OptionName> list;
        for (const Option& option : kOptions) {
            list.push_back(option.name);
        }
        return list;
    }();
    return names;
}

constexpr std::string_view kUsage =
    "Использование: radixel-convert [ПАРАМЕТР]... ОСНОВАНИЕ НОВОЕ_ОСНОВАНИЕ [ЧИСЛО]\n"
    "  или:         radixel-convert --check ОСНОВАНИЕ НОВОЕ_ОСНОВАНИЕ [ЧИСЛО ОТВЕТ]\n"
    "Переводит ЧИСЛО из системы счисления с основанием ОСНОВАНИЕ в систему\n"
    "с основанием НОВОЕ_ОСНОВАНИЕ (от 2 до 16). Дробная часть отделяется \",\".\n"
    "Без ЧИСЛА или с \"-\" числа читаются со стандартного ввода, по одному в строке.\n"
    "Всё после \"--\" — не параметры, даже если начинается с \"-\".\n";

constexpr std::string_view kAbbreviations =
    "Длинный параметр можно сократить, если сокращение однозначно: --ex вместо --exact.\n";

constexpr std::string_view kWhereToTurn =
    "Домашняя страница Radixel: <" RADIXEL_SITE_URL ">\n"
    "Об ошибках сообщайте по адресу <" RADIXEL_CONTACT_EMAIL ">.\n";

constexpr std::string_view kVersion = "radixel-convert (Radixel) " RADIXEL_VERSION "\n"
                                      "Copyright (C) " RADIXEL_COPYRIGHT "\n"
                                      "Лицензия MIT <https://opensource.org/licenses/MIT>.\n"
                                      "Это свободное ПО: вы можете изменять и распространять его.\n"
                                      "Нет НИКАКИХ ГАРАНТИЙ в пределах, допускаемых законом.\n";

// "  -h, --help", "      --steps", "      --tasks=K": the option's column in the help.
std::string HelpColumn(const OptionName& name) {
    std::string column = name.letter != '\0' ? std::string("  -") + name.letter + ", " : "      ";
    column += "--";
    column += name.name;
    if (!name.value.empty()) {
        column += "=";
        column += name.value;
    }
    return column;
}

// Counted in characters: the value's name may be Cyrillic.
std::size_t Width(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
    }));
}

std::string OptionsHelp() {
    std::size_t width = 0;
    for (const Option& option : kOptions) {
        width = std::max(width, Width(HelpColumn(option.name)));
    }
    width += 2;
    std::string help;
    for (const Option& option : kOptions) {
        const std::string column = HelpColumn(option.name);
        help += column + std::string(width - Width(column), ' ');
        for (const char c : option.help) {
            help += c;
            if (c == '\n') {
                help += std::string(width, ' ');
            }
        }
        help += '\n';
    }
    return help;
}

// With --check: the bases, then the number and the answer, or neither (lines of both on
// standard input).
std::variant<Invocation, UsageError> WithCheckOperands(Invocation invocation,
                                                       const std::vector<std::string>& operands) {
    if (invocation.mode.exact) {
        return UsageError{"параметры «--check» и «--exact» вместе не работают."};
    }
    switch (operands.size()) {
    case 2:
        break;
    case 3:
        return UsageError{"не указан ОТВЕТ после " + Quoted(operands[2]) + "."};
    case 4:
        invocation.number = operands[2];
        invocation.answer = operands[3];
        break;
    default:
        return UsageError{"лишний аргумент " + Quoted(operands[4]) + "."};
    }
    invocation.oldBase = operands[0];
    invocation.newBase = operands[1];
    return invocation;
}

std::variant<Invocation, UsageError> WithOperands(Invocation invocation,
                                                  const std::vector<std::string>& operands) {
    if (invocation.mode.check && operands.size() >= 2) {
        return WithCheckOperands(std::move(invocation), operands);
    }
    switch (operands.size()) {
    case 0:
        return UsageError{"не указаны ОСНОВАНИЕ и НОВОЕ_ОСНОВАНИЕ."};
    case 1:
        return UsageError{"не указано НОВОЕ_ОСНОВАНИЕ после " + Quoted(operands[0]) + "."};
    case 2:
    case 3:
        break;
    default:
        return UsageError{"лишний аргумент " + Quoted(operands[3]) + "."};
    }
    invocation.oldBase = operands[0];
    invocation.newBase = operands[1];
    if (operands.size() == 3 && operands[2] != "-") {
        invocation.number = operands[2];
    }
    return invocation;
}

// Windows' programs answer "/?" with their help.
std::vector<std::string> WithSystemHelpAsked(std::span<const std::string> arguments) {
    std::vector<std::string> asked(arguments.begin(), arguments.end());
#ifdef _WIN32
    const auto optionsEnd = std::find(asked.begin(), asked.end(), "--");
    std::replace(asked.begin(), optionsEnd, std::string("/?"), std::string("--help"));
#endif
    return asked;
}

} // namespace

std::variant<Invocation, UsageError> ParseArguments(std::span<const std::string> arguments) {
    const std::vector<std::string> asked = WithSystemHelpAsked(arguments);
    auto split = SplitArguments(OptionNames(), asked);
    if (auto* error = std::get_if<UsageError>(&split)) {
        return std::move(*error);
    }
    const SplitCommandLine& given = std::get<SplitCommandLine>(split);
    Invocation invocation;
    for (const GivenOption& option : given.options) {
        if (OptionError error = kOptions[option.index].apply(invocation, option.value)) {
            return UsageError{std::move(*error)};
        }
    }
    if (!given.options.empty() && kOptions[given.options.back().index].name.endsTheOptions) {
        return invocation;
    }
    return WithOperands(std::move(invocation), given.operands);
}

std::string HelpText() {
    return std::string(kUsage) + "\n" + OptionsHelp() + "\n" + std::string(kAbbreviations) + "\n" +
           std::string(kWhereToTurn);
}

std::string_view VersionText() {
    return kVersion;
}

std::string UsageMessage(std::string_view what) {
    std::string message(kProgram);
    message += ": ";
    message += what;
    message += "\nПо команде «";
    message += kProgram;
    message += " --help» можно получить дополнительную информацию.\n";
    return message;
}

} // namespace radixel::cli
