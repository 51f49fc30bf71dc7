/*
 * Turns the arguments into an Invocation or a UsageError, and builds the help, version and usage
 * texts. SplitArguments sorts the arguments into options and operands by the names in kOptions,
 * and ParseArguments runs the apply of each option in the order given. Combinations are checked
 * after all of them have been applied, so --tasks may stand before --variants. The operands are
 * read last, by rules that depend on --check. The table serves both parsing and help, and an
 * option is known afterwards by its index there.
 */
#include "cli/commandline.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace radixel::cli {

namespace {

// What is wrong with an option's value, as one sentence; nothing when the value is taken.
using OptionError = std::optional<std::string>;

// One option: how it is written, its help (broken into lines to fit, wherever its own line
// breaks fall), and what it changes in the invocation. Adding an option is one entry here; one with
// a value names the value (OptionName::value) and checks it in its apply.
struct Option {
    OptionName name;
    std::string_view help;
    // Returns the error, at which ParseArguments stops. CheckVariantOptions also tells options
    // apart by comparing this pointer, so an option that belongs to one mode needs a function of
    // its own.
    OptionError (*apply)(Invocation& invocation, std::string_view value);
};

// Just notes the wish; whether it goes with the other options cannot be known yet, as those may
// still follow.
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

// A count or number given to an option: decimal digits only.
std::optional<std::uint64_t> ReadCount(std::string_view value) {
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    // from_chars takes no sign or leading blank for an unsigned number, and stops at the first
    // character that is no digit: "12a" leaves end at the "a" and is refused. A number beyond 64
    // bits sets error and is refused too.
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
        return std::nullopt;
    }
    return count;
}

std::string NotACount(std::string_view option, std::string_view value) {
    return "после " + std::string(option) + " нужно целое неотрицательное число, а не " +
           Quoted(value) + ".";
}

// Counts beyond any the set's maker takes stay beyond them, so that its message names them.
std::int64_t AsSigned(std::uint64_t count) {
    // The minimum is taken while still unsigned: 9223372036854775808 becomes 9223372036854775807,
    // where a plain cast would make it negative.
    return static_cast<std::int64_t>(std::min<std::uint64_t>(
        count, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
}

OptionError AskForVariants(Invocation& invocation, std::string_view value) {
    const std::optional<std::uint64_t> count = ReadCount(value);
    if (!count) {
        return NotACount("--variants", value);
    }
    // The range is not checked here: 0 or 41 is stored as given. With --variants repeated, the
    // last count holds.
    invocation.action = Invocation::Action::Variants;
    invocation.variants.variants = AsSigned(*count);
    return std::nullopt;
}

OptionError SetTasks(Invocation& invocation, std::string_view value) {
    const std::optional<std::uint64_t> count = ReadCount(value);
    if (!count) {
        return NotACount("--tasks", value);
    }
    // The action is left alone, so that --tasks without --variants can be recognised and refused
    // later.
    invocation.variants.tasks = AsSigned(*count);
    return std::nullopt;
}

OptionError AddKind(Invocation& invocation, std::string_view value) {
    // Appended in the order given and as typed; what the text means is not looked at here.
    invocation.variants.kinds.emplace_back(value);
    return std::nullopt;
}

OptionError SetSetNumber(Invocation& invocation, std::string_view value) {
    const std::optional<std::uint64_t> number = ReadCount(value);
    if (!number) {
        return NotACount("--set", value);
    }
    invocation.variants.set = *number;
    return std::nullopt;
}

OptionError SetFormat(Invocation& invocation, std::string_view value) {
    // The whole word must match, in lower case: "GIFT" is refused, and the format stays as it was.
    if (value == "text") {
        invocation.variants.format = VariantsChoice::Format::Text;
    } else if (value == "gift") {
        invocation.variants.format = VariantsChoice::Format::Gift;
    } else {
        return "формат " + Quoted(value) + " неизвестен: есть text и gift.";
    }
    return std::nullopt;
}

OptionError AskForHelp(Invocation& invocation, std::string_view /*value*/) {
    // This option's entry ends the options, so ParseArguments returns before it looks for missing
    // bases.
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
    Option{{"variants", '\0', "N"},
           "вместо перевода составить N вариантов проверочной работы\n"
           "(от 1 до 40) и ответы к ним; без оснований и числа",
           AskForVariants},
    Option{{"kind", '\0', "ВИД"},
           "вид задачи: 10-2, 2-10, 10-2:fraction (конечная дробь),\n"
           "10-2:period (периодическая), 2-16 (группами), 7-3 (через 10),\n"
           "10-2:25,375 (такие же, как 25,375); каждый --kind добавляет\n"
           "задачу в каждый вариант",
           AddKind},
    Option{{"tasks", '\0', "K"},
           "задач в варианте (от 1 до 10): виды повторяются по порядку;\n"
           "без него по задаче каждого вида",
           SetTasks},
    Option{{"set", '\0', "НОМЕР"},
           "номер набора (до 999999999): тот же номер даёт те же варианты;\n"
           "без него номер выбирается случайно и печатается",
           SetSetNumber},
    Option{{"format", '\0', "ФОРМАТ"},
           "text (по умолчанию) или gift: банк вопросов Moodle в формате GIFT",
           SetFormat},
    Option{{"help", 'h', {}, true}, "показать эту справку", AskForHelp},
    Option{{"version", 'V', {}, true}, "показать версию и лицензию", AskForVersion},
};

const std::vector<OptionName>& OptionNames() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<OptionName> names = [] {
        std::vector<OptionName> list;
        for (const Option& option : kOptions) {
            // The order must be that of kOptions: an index found in this list is used to look up
            // the table.
            list.push_back(option.name);
        }
        return list;
    }();
    return names;
}

constexpr std::string_view kUsage =
    "Использование: radixel-convert [ПАРАМЕТР]... ОСНОВАНИЕ НОВОЕ_ОСНОВАНИЕ [ЧИСЛО]\n"
    "          или: radixel-convert --check ОСНОВАНИЕ НОВОЕ_ОСНОВАНИЕ [ЧИСЛО ОТВЕТ]\n"
    "          или: radixel-convert --variants=N --kind=ВИД... [--tasks=K]\n"
    "                               [--set=НОМЕР] [--format=gift]\n"
    "Переводит ЧИСЛО из системы счисления с основанием ОСНОВАНИЕ в систему\n"
    "с основанием НОВОЕ_ОСНОВАНИЕ (от 2 до 16). Дробная часть отделяется \",\".\n"
    "Без ЧИСЛА или с \"-\" числа читаются со стандартного ввода, по одному в строке.\n"
    "Всё после \"--\" — не параметры, даже если начинается с \"-\".\n"
    "С --variants составляет варианты проверочной работы с задачами одинаковой\n"
    "трудности и ответы к ним: текстом или банком вопросов Moodle (GIFT).\n";

constexpr std::string_view kAbbreviations =
    "Длинный параметр можно сократить, если это однозначно: --ex вместо --exact.\n";

// The RADIXEL_ macros must be string literals, since they are joined with their neighbours at
// compile time.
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
    // Six spaces take the place of "  -h, ", so that the long names line up with or without a
    // letter.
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
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "ВИД" is six
        // bytes but three characters wide.
        return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
    }));
}

// The help's lines stay within a terminal's 80 columns, whatever the widest option.
constexpr std::size_t kHelpWidth = 79;

// An option's help in lines of at most room characters, broken between words; a line break
// written in the help is a space like any other.
std::vector<std::string> WrappedHelp(std::string_view text, std::size_t room) {
    // Starting with one empty line keeps lines.back() valid, and an option with an empty help
    // would still get its line.
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(" \n", start);
        const std::string_view word = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // Two separators in a row give an empty word; skipping it avoids double spaces.
        if (word.empty()) {
            continue;
        }
        // The 1 is the space between. With 50 characters on the line and room for 56, a word of 5
        // still fits and one of 6 starts a new line. A word wider than the room is not split but
        // gets a line to itself.
        if (!lines.back().empty() && Width(lines.back()) + 1 + Width(word) > room) {
            lines.emplace_back();
        }
        if (!lines.back().empty()) {
            lines.back() += ' ';
        }
        lines.back() += word;
    }
    return lines;
}

std::string OptionsHelp() {
    std::size_t width = 0;
    for (const Option& option : kOptions) {
        // The widest column has to be known before the first line is written. Now it is "
        // --format=ФОРМАТ" with 21 characters, so the help starts after 23 and has room for 56.
        width = std::max(width, Width(HelpColumn(option.name)));
    }
    width += 2;
    std::string help;
    for (const Option& option : kOptions) {
        const std::string column = HelpColumn(option.name);
        std::string indent = column + std::string(width - Width(column), ' ');
        // The width must stay below kHelpWidth: the subtraction is unsigned, and a longer column
        // would turn the room into a huge number.
        for (const std::string& line : WrappedHelp(option.help, kHelpWidth - width)) {
            help += indent + line + '\n';
            // The option is named on its first line; the following ones are indented by blanks of
            // the same width.
            indent = std::string(width, ' ');
        }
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
    // Number and answer stay unset, which stands for reading the pairs from standard input.
    case 2:
        break;
    case 3:
        return UsageError{"не указан ОТВЕТ после " + Quoted(operands[2]) + "."};
    case 4:
        invocation.number = operands[2];
        invocation.answer = operands[3];
        break;
    // WithOperands calls this with two operands or more, so five at least arrive here and
    // operands[4] exists.
    default:
        return UsageError{"лишний аргумент " + Quoted(operands[4]) + "."};
    }
    invocation.oldBase = operands[0];
    invocation.newBase = operands[1];
    return invocation;
}

// The options of a set of variants, which a conversion does not take, and the conversion's,
// which a set does not.
std::optional<UsageError> CheckVariantOptions(const Invocation& invocation,
                                              const SplitCommandLine& given) {
    const bool variants = invocation.action == Invocation::Action::Variants;
    for (const GivenOption& option : given.options) {
        // Options are gone through as given, so the first one out of place is the one reported.
        const Option& entry = kOptions[option.index];
        const bool ofVariants = entry.apply == AddKind || entry.apply == SetTasks ||
                                entry.apply == SetSetNumber || entry.apply == SetFormat;
        const bool ofConversion =
            entry.apply == ShowSteps || entry.apply == ShowExact || entry.apply == CheckAnswers;
        if (!variants && ofVariants) {
            return UsageError{"--" + std::string(entry.name.name) +
                              " действует только вместе с --variants."};
        }
        if (variants && ofConversion) {
            return UsageError{"--" + std::string(entry.name.name) + " не сочетается с --variants."};
        }
    }
    // A set takes no operands at all, so the first is enough to name.
    if (variants && !given.operands.empty()) {
        return UsageError{"с --variants не нужны основания и число, а дан аргумент " +
                          Quoted(given.operands.front()) + "."};
    }
    // Tested after the loop, so a misplaced option or operand is reported before a missing kind.
    if (variants && invocation.variants.kinds.empty()) {
        return UsageError{"с --variants нужен хотя бы один --kind."};
    }
    return std::nullopt;
}

std::variant<Invocation, UsageError> WithOperands(Invocation invocation,
                                                  const std::vector<std::string>& operands) {
    // With fewer than two operands --check goes on to the switch, whose messages about missing
    // bases serve both modes.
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
    // Four operands or more, so operands[3] is there to be quoted.
    default:
        return UsageError{"лишний аргумент " + Quoted(operands[3]) + "."};
    }
    invocation.oldBase = operands[0];
    invocation.newBase = operands[1];
    // A "-" leaves the number unset, just as leaving it out does.
    if (operands.size() == 3 && operands[2] != "-") {
        invocation.number = operands[2];
    }
    return invocation;
}

// Windows' programs answer "/?" with their help.
std::vector<std::string> WithSystemHelpAsked(std::span<const std::string> arguments) {
    std::vector<std::string> asked(arguments.begin(), arguments.end());
#ifdef _WIN32
    // What follows "--" is an operand and stays "/?". Without a "--" the search yields the end,
    // and the whole list is covered.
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
        // The first error ends the parsing: of "--tasks=x --format=y" only --tasks is reported.
        if (OptionError error = kOptions[option.index].apply(invocation, option.value)) {
            return UsageError{std::move(*error)};
        }
    }
    // Comes before the checks below, so that "--tasks=3 --help" shows the help although --tasks
    // lacks its --variants. It looks at the last option alone, which relies on SplitArguments
    // taking none after one that ends them.
    if (!given.options.empty() && kOptions[given.options.back().index].name.endsTheOptions) {
        return invocation;
    }
    if (auto error = CheckVariantOptions(invocation, given)) {
        return std::move(*error);
    }
    // A set has no bases, and WithOperands would complain that they are missing.
    if (invocation.action == Invocation::Action::Variants) {
        return invocation;
    }
    return WithOperands(std::move(invocation), given.operands);
}

std::string HelpText() {
    // Each part ends with a line break of its own, so the added ones make empty lines between the
    // parts.
    return std::string(kUsage) + "\n" + OptionsHelp() + "\n" + std::string(kAbbreviations) + "\n" +
           std::string(kWhereToTurn);
}

std::string_view VersionText() {
    // A view of a string literal, valid for the whole run.
    return kVersion;
}

std::string UsageMessage(std::string_view what) {
    // The text given is expected without a line break at its end, as the pointer to --help starts
    // with one.
    std::string message(kProgram);
    message += ": ";
    message += what;
    message += "\nПо команде «";
    message += kProgram;
    message += " --help» можно получить дополнительную информацию.\n";
    return message;
}

} // namespace radixel::cli
