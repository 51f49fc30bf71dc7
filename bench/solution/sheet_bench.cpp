// The worked solution of a number of a million digits beside the conversion it explains: how
// long the explanation, the sheet and its text take next to the Convert command itself, and how
// much memory a conversion with its sheet takes next to one without. Each pair runs in a child
// process of its own, so that its peak memory is its own.

#include "engine/convertcommand.h"
#include "engine/text.h"
#include "solution/explanation/explanation.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace {

using radixel::Text;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kDigits = 1'000'000;
constexpr int kRuns = 5;
// "Well under a second": the explanation and the sheet together, at a million digits.
constexpr double kGoalSeconds = 0.5;

struct Pair {
    int from;
    int to;
    const char* route;
    // The million digits after the separator, behind "0,", instead of before it.
    bool fraction = false;
};

constexpr Pair kPairs[] = {{16, 2, "bit groups"},
                           {16, 8, "bit groups, two steps"},
                           {16, 10, "expanded form"},
                           {10, 2, "ladder and column"},
                           {10, 16, "ladder and column"},
                           {16, 7, "every other pair"},
                           {10, 3, "column, long fraction", true},
                           {10, 7, "column, long fraction", true}};

// A million digits and a fraction of 30, from a fixed seed; the first digit is not zero. For a
// long fraction, "0," and a million digits.
Text Number(int base, bool fraction) {
    std::mt19937_64 random(0x5eed'0000U + static_cast<unsigned>(base));
    const auto digit = [&](int low) {
        return static_cast<char16_t>(radixel::DigitChar(
            low + static_cast<int>(random() % static_cast<unsigned>(base - low))));
    };
    Text text = fraction ? Text(u"0,") : Text(1, digit(1));
    while (text.size() < kDigits + (fraction ? 2 : 0)) {
        text.push_back(digit(0));
    }
    if (!fraction) {
        text.push_back(u',');
        for (int i = 0; i < 30; ++i) {
            text.push_back(digit(0));
        }
    }
    return text;
}

double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

struct Times {
    double convert = 1e9;
    double explain = 1e9;
    double sheet = 1e9; // BuildSheet and RenderText
    std::size_t cells = 0;
    std::size_t textBytes = 0;
};

// The best of kRuns of each stage, the stages alternating.
Times Measure(const Pair& pair) {
    const Text from = radixel::FromAscii(std::to_string(pair.from));
    const Text to = radixel::FromAscii(std::to_string(pair.to));
    const Text number = Number(pair.from, pair.fraction);
    const radixel::ConvertRequest request{from, to, number, u','};
    Times times;
    for (int run = 0; run < kRuns; ++run) {
        auto start = Clock::now();
        const radixel::ConvertOutcome outcome = radixel::RunConvert(request);
        times.convert = std::min(times.convert, Seconds(Clock::now() - start));
        const auto& conversion = std::get<radixel::Conversion>(outcome);

        start = Clock::now();
        const radixel::Explanation explanation = radixel::ExplainConversion(request, conversion);
        times.explain = std::min(times.explain, Seconds(Clock::now() - start));

        start = Clock::now();
        const radixel::sheet::Sheet sheet = radixel::sheet::BuildSheet(explanation);
        const std::string text = radixel::sheet::RenderText(sheet);
        times.sheet = std::min(times.sheet, Seconds(Clock::now() - start));

        times.cells = 0;
        for (const auto& block : sheet.blocks) {
            times.cells += block.cells.size();
        }
        times.textBytes = text.size();
    }
    return times;
}

// Peak memory of a child that converts, and explains and lays out the sheet when asked, in KB.
long PeakKb(const Pair& pair, bool withSheet) {
    const pid_t child = fork();
    if (child == 0) {
        const Text from = radixel::FromAscii(std::to_string(pair.from));
        const Text to = radixel::FromAscii(std::to_string(pair.to));
        const Text number = Number(pair.from, pair.fraction);
        const radixel::ConvertRequest request{from, to, number, u','};
        const radixel::ConvertOutcome outcome = radixel::RunConvert(request);
        if (withSheet) {
            const radixel::Explanation explanation =
                radixel::ExplainConversion(request, std::get<radixel::Conversion>(outcome));
            const std::string text =
                radixel::sheet::RenderText(radixel::sheet::BuildSheet(explanation));
            std::fprintf(stderr, "%s", text.empty() ? "empty sheet\n" : "");
        }
        _exit(0);
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main() {
    std::printf("%-7s %-22s %10s %10s %10s %8s %6s %9s %10s %10s\n", "pair", "route", "convert,s",
                "explain,s", "sheet,s", "sheet/cv", "cells", "text, KB", "conv, MB", "+sheet, MB");
    bool met = true;
    for (const Pair& pair : kPairs) {
        const Times times = Measure(pair);
        const long plain = PeakKb(pair, false);
        const long full = PeakKb(pair, true);
        const std::string name = std::to_string(pair.from) + "->" + std::to_string(pair.to);
        std::printf("%-7s %-22s %10.3f %10.3f %10.3f %8.2f %6zu %9.1f %10.1f %10.1f\n",
                    name.c_str(), pair.route, times.convert, times.explain, times.sheet,
                    times.sheet / times.convert, times.cells,
                    static_cast<double>(times.textBytes) / 1024, static_cast<double>(plain) / 1024,
                    static_cast<double>(full) / 1024);
        met = met && times.explain + times.sheet < kGoalSeconds;
    }
    std::printf("goal: explanation + sheet + text under %.1f s for %zu digits: %s\n", kGoalSeconds,
                kDigits, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
