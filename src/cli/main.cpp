// radixel-convert: the Convert command of the window on the command line.

#include "convertcommand.h"
#include "converterror.h"
#include "text.h"

#include <clocale>
#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using radixel::Text;
using radixel::TextView;

constexpr int kExitOk = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Использование: radixel-convert ОСНОВАНИЕ НОВОЕ_ОСНОВАНИЕ [ЧИСЛО | -]\n"
    "Переводит ЧИСЛО из системы счисления с основанием ОСНОВАНИЕ в систему\n"
    "с основанием НОВОЕ_ОСНОВАНИЕ (от 2 до 16). Дробная часть отделяется \",\".\n"
    "Без ЧИСЛА или с \"-\" числа читаются со стандартного ввода, по одному в строке.\n"
    "\n"
    "  --help     показать эту справку\n"
    "  --version  показать версию\n";

// The window's texts break lines with a carriage return; a terminal wants a newline.
std::string MessageLine(TextView message) {
    std::string line = radixel::ToUtf8(message);
    for (char& c : line) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return line;
}

// Takes an argument as if typed into its field: "." arrives as ",".
Text AsTyped(std::string_view argument) {
    Text text = radixel::FromUtf8(argument);
    for (char16_t& c : text) {
        if (c == u'.') {
            c = u',';
        }
    }
    return text;
}

char16_t LocaleDecimalSeparator() {
    const Text point = radixel::FromUtf8(std::localeconv()->decimal_point);
    return point.size() == 1 ? point.front() : u'.';
}

struct Converter {
    Text oldBase;
    Text newBase;
    char16_t separator;

    // The result text, or the message of the failure.
    std::variant<Text, Text> Convert(TextView number) const {
        try {
            const auto outcome = radixel::RunConvert({oldBase, newBase, number, separator});
            if (const auto* done = std::get_if<radixel::Conversion>(&outcome)) {
                return std::variant<Text, Text>(std::in_place_index<0>, done->result);
            }
            return std::variant<Text, Text>(std::in_place_index<1>,
                                            std::get<radixel::Rejection>(outcome).message);
        } catch (const radixel::ConvertError& error) {
            return std::variant<Text, Text>(std::in_place_index<1>,
                                            radixel::ReportText(error.message()));
        }
    }
};

int ConvertOne(const Converter& converter, std::string_view number) {
    const auto converted = converter.Convert(AsTyped(number));
    if (converted.index() == 0) {
        std::cout << radixel::ToUtf8(std::get<0>(converted)) << '\n';
        return kExitOk;
    }
    std::cerr << MessageLine(std::get<1>(converted)) << '\n';
    return kExitRejected;
}

// One result line per input line. Output is flushed only before a read would wait, so a pipe
// of a million lines stays fast and an interactive user still sees each answer at once.
int ConvertStream(const Converter& converter) {
    // Tied or unit-buffered streams would write on every line: cin flushes cout before each
    // read, and cerr flushes itself and cout on every message.
    std::cin.tie(nullptr);
    std::cerr.tie(nullptr);
    std::cerr.unsetf(std::ios::unitbuf);
    int status = kExitOk;
    std::string line;
    for (unsigned long long lineNumber = 1;; ++lineNumber) {
        if (std::cin.rdbuf()->in_avail() <= 0) {
            std::cout.flush();
            std::cerr.flush();
        }
        if (!std::getline(std::cin, line)) {
            break;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto converted = converter.Convert(AsTyped(line));
        if (converted.index() == 0) {
            std::cout << radixel::ToUtf8(std::get<0>(converted)) << '\n';
        } else {
            std::cout << '\n';
            std::cerr << "строка " << lineNumber << ": " << MessageLine(std::get<1>(converted))
                      << '\n';
            status = kExitRejected;
        }
    }
    std::cout.flush();
    std::cerr.flush();
    return status;
}

int Usage(std::ostream& out, int status) {
    out << kUsage;
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    std::ios::sync_with_stdio(false);

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (const std::string_view arg : args) {
        if (arg == "--help") {
            return Usage(std::cout, kExitOk);
        }
        if (arg == "--version") {
            std::cout << "radixel-convert " << RADIXEL_VERSION << '\n';
            return kExitOk;
        }
    }
    if (args.size() < 2 || args.size() > 3) {
        return Usage(std::cerr, kExitUsage);
    }

    const Converter converter{AsTyped(args[0]), AsTyped(args[1]), LocaleDecimalSeparator()};
    if (args.size() == 3 && args[2] != "-") {
        return ConvertOne(converter, args[2]);
    }
    return ConvertStream(converter);
}
