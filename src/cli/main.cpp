// radixel-convert: the Convert command of the window on the command line.

#include "engine/convertcommand.h"
#include "engine/converterror.h"
#include "engine/decimal.h"
#include "engine/explain.h"
#include "engine/text.h"
#include "standardstreams.h"

#include <algorithm>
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
    "  --steps    после результата показать решение по шагам; в пакетном режиме\n"
    "             каждый результат с решением кончается пустой строкой\n"
    "  --exact    вместо результата показать точную запись числа с периодом\n"
    "             в скобках: 0,1 из 10 в 2 даёт 0,0(0011)\n"
    "  --help     показать эту справку\n"
    "  --version  показать версию\n";

std::string MessageLine(TextView message) {
    return radixel::ToUtf8(radixel::WithNewlines(message));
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
    return radixel::DecimalSeparatorOf(radixel::FromUtf8(std::localeconv()->decimal_point));
}

// What is printed for a conversion: its result or its exact value, and the steps after it.
struct OutputMode {
    bool exact = false;
    bool steps = false;
};

// The output of one conversion, or the message of its failure.
struct Converted {
    bool ok;
    Text text;
};

struct Converter {
    Text oldBase;
    Text newBase;
    char16_t separator;
    OutputMode mode;

    Converted Convert(TextView number) const {
        const radixel::ConvertRequest request{oldBase, newBase, number, separator};
        const auto outcome = radixel::RunConvert(request);
        if (const auto* done = std::get_if<radixel::Conversion>(&outcome)) {
            return {true, Output(request, *done)};
        }
        return {false, radixel::ShownMessage(std::get<radixel::Rejection>(outcome))};
    }

private:
    Text Output(const radixel::ConvertRequest& request, const radixel::Conversion& done) const {
        if (!mode.exact && !mode.steps) {
            return done.result;
        }
        const radixel::Explanation explanation = radixel::ExplainConversion(request, done);
        Text text = mode.exact ? radixel::ExactText(explanation) : done.result;
        if (mode.steps) {
            text += u'\n';
            text += radixel::StepsText(explanation);
            text.pop_back();
        }
        return text;
    }
};

int ConvertOne(const Converter& converter, std::string_view number) {
    const Converted converted = converter.Convert(AsTyped(number));
    if (converted.ok) {
        std::cout << radixel::ToUtf8(converted.text) << '\n';
        return kExitOk;
    }
    std::cerr << MessageLine(converted.text) << '\n';
    return kExitRejected;
}

// One result line per input line; with the steps, one block per input line, each ended by an
// empty line (a rejected line leaves an empty block). Output is flushed only before a read would
// wait, so a pipe of a million lines stays fast and an interactive user still sees each answer at
// once.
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
        const Converted converted = converter.Convert(AsTyped(line));
        if (converted.ok) {
            std::cout << radixel::ToUtf8(converted.text) << '\n';
            if (converter.mode.steps) {
                std::cout << '\n';
            }
        } else {
            std::cout << '\n';
            std::cerr << "строка " << lineNumber << ": " << MessageLine(converted.text) << '\n';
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
    radixel::cli::SetUpStandardStreams();

    const std::vector<std::string> arguments = radixel::cli::Utf8Arguments(argc, argv);
    std::vector<std::string_view> args(arguments.begin(), arguments.end());
    OutputMode mode;
    // The output options may stand anywhere; what is left are the bases and the number.
    std::erase_if(args, [&](std::string_view arg) {
        if (arg == "--steps") {
            mode.steps = true;
            return true;
        }
        if (arg == "--exact") {
            mode.exact = true;
            return true;
        }
        return false;
    });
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

    const Converter converter{AsTyped(args[0]), AsTyped(args[1]), LocaleDecimalSeparator(), mode};
    if (args.size() == 3 && args[2] != "-") {
        return ConvertOne(converter, args[2]);
    }
    return ConvertStream(converter);
}
