// Timings of the Convert command: short texts, and long integers beside plain GMP string
// conversions of the same inputs, so the cost of the engine's own layers shows as a ratio.

#include "engine/convertcommand.h"
#include "engine/text.h"
#include "gmp_fifteen.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <gmp.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using radixel::Text;

constexpr double kRatioGoal = 1.5;
// Long decimal results beside a plain GMP program that takes them from a floating quotient.
constexpr double kFloatRatioGoal = 1.2;
constexpr std::size_t kFloatGoalLength = 1'000'000;
constexpr std::size_t kLengths[] = {1'000, 10'000, 100'000, 1'000'000};

struct BasePair {
    int from;
    int to;
};

constexpr BasePair kPairs[] = {{16, 2}, {16, 7}, {10, 16}, {2, 16}, {16, 10}};

std::string PairName(const BasePair& pair) {
    return std::to_string(pair.from) + "to" + std::to_string(pair.to);
}

// The same digits on every run and machine: a fixed seed, a leading digit that is not zero.
std::string RandomDigits(std::size_t length, int base) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::mt19937_64 generator(0x5eed'0000U + length * 17U + static_cast<unsigned>(base));
    const auto digit = [&](int low) {
        return kDigits[low + static_cast<int>(generator() % static_cast<unsigned>(base - low))];
    };
    std::string digits;
    digits.reserve(length);
    digits.push_back(digit(1));
    while (digits.size() < length) {
        digits.push_back(digit(0));
    }
    return digits;
}

// One long input in both forms, the engine's code units and GMP's C string.
struct LongInput {
    BasePair pair;
    std::string ascii;
    Text units;
};

Text ConvertText(const radixel::ConvertRequest& request) {
    const auto outcome = radixel::RunConvert(request);
    if (const auto* done = std::get_if<radixel::Conversion>(&outcome)) {
        return done->result;
    }
    return u"(rejected) " + std::get<radixel::Rejection>(outcome).message;
}

void ShortText(benchmark::State& state, const char* number, int from, int to) {
    const Text oldBase = radixel::FromAscii(std::to_string(from));
    const Text newBase = radixel::FromAscii(std::to_string(to));
    const Text text = radixel::FromAscii(number);
    const radixel::ConvertRequest request{oldBase, newBase, text, u','};
    state.SetLabel(radixel::ToUtf8(ConvertText(request)));
    for (auto _ : state) {
        auto outcome = radixel::RunConvert(request);
        benchmark::DoNotOptimize(outcome);
    }
}

// The command line's entry, per line: UTF-8 bytes in and out, the bases read once for all lines,
// the digit routines without the exact value.
void ShortUtf8(benchmark::State& state, const char* number, int from, int to) {
    const Text oldBase = radixel::FromAscii(std::to_string(from));
    const Text newBase = radixel::FromAscii(std::to_string(to));
    const radixel::Utf8Command command(oldBase, newBase, u',');
    const auto first = command.Convert(number);
    state.SetLabel(std::holds_alternative<std::string>(first) ? std::get<std::string>(first)
                                                              : "(rejected)");
    for (auto _ : state) {
        auto outcome = command.Convert(number);
        benchmark::DoNotOptimize(outcome);
    }
}

// Plain GMP on an integer text: mpz_set_str and mpz_get_str, one mpz and one buffer reused.
void GmpShort(benchmark::State& state, const char* number, int from, int to) {
    mpz_t value;
    mpz_init(value);
    char buffer[256];
    for (auto _ : state) {
        mpz_set_str(value, number, from);
        mpz_get_str(buffer, to, value);
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    }
    state.SetLabel(buffer);
    mpz_clear(value);
}

// GMP writes the upper-case digits the engine writes when given a negative base.
int GmpOutputBase(int base) {
    return base > 10 ? -base : base;
}

std::string GmpConvert(const LongInput& input) {
    mpz_t value;
    mpz_init(value);
    mpz_set_str(value, input.ascii.c_str(), input.pair.from);
    if (input.pair.to == 10) {
        std::string text = GmpFifteenDigits(value, ',');
        // The floating peer is a yardstick only when it writes the same digits.
        if (GmpFloatFifteenDigits(value, ',') != text) {
            text = "the floating peer disagrees";
        }
        mpz_clear(value);
        return text;
    }
    std::string text(mpz_sizeinbase(value, input.pair.to) + 2, '\0');
    mpz_get_str(text.data(), GmpOutputBase(input.pair.to), value);
    mpz_clear(value);
    text.resize(text.find('\0'));
    return text;
}

// Plain GMP: read the C string into an mpz, write it into a buffer allocated once; to base 10,
// the fifteen significant digits the engine writes, by the power of ten and one division or, for
// the floating peer, from a 256-bit mpf quotient.
void GmpLong(benchmark::State& state, const std::shared_ptr<const LongInput>& input,
             bool floatQuotient) {
    const int from = input->pair.from;
    const int to = GmpOutputBase(input->pair.to);
    mpz_t value;
    mpz_init(value);
    mpz_set_str(value, input->ascii.c_str(), from);
    std::vector<char> buffer(mpz_sizeinbase(value, input->pair.to) + 2);
    for (auto _ : state) {
        mpz_set_str(value, input->ascii.c_str(), from);
        if (to == 10) {
            std::string digits =
                floatQuotient ? GmpFloatFifteenDigits(value, ',') : GmpFifteenDigits(value, ',');
            benchmark::DoNotOptimize(digits.data());
        } else {
            mpz_get_str(buffer.data(), to, value);
            benchmark::DoNotOptimize(buffer.data());
        }
        benchmark::ClobberMemory();
    }
    mpz_clear(value);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input->ascii.size()));
}

// The whole Convert command, field texts in and result text out.
void EngineLong(benchmark::State& state, const std::shared_ptr<const LongInput>& input) {
    const Text oldBase = radixel::FromAscii(std::to_string(input->pair.from));
    const Text newBase = radixel::FromAscii(std::to_string(input->pair.to));
    const radixel::ConvertRequest request{oldBase, newBase, input->units, u','};
    // A benchmark of a wrong answer measures nothing.
    if (radixel::ToUtf8(ConvertText(request)) != GmpConvert(*input)) {
        state.SkipWithError("the engine and GMP disagree on this input");
        return;
    }
    for (auto _ : state) {
        auto outcome = radixel::RunConvert(request);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input->ascii.size()));
}

// The command line's entry on the same long text.
void Utf8Long(benchmark::State& state, const std::shared_ptr<const LongInput>& input) {
    const Text oldBase = radixel::FromAscii(std::to_string(input->pair.from));
    const Text newBase = radixel::FromAscii(std::to_string(input->pair.to));
    // The command is made for each number, as for a single number on the command line.
    const auto convert = [&] {
        return radixel::Utf8Command(oldBase, newBase, u',').Convert(input->ascii);
    };
    const auto first = convert();
    if (!std::holds_alternative<std::string>(first) ||
        std::get<std::string>(first) != GmpConvert(*input)) {
        state.SkipWithError("the command line's entry and GMP disagree on this input");
        return;
    }
    for (auto _ : state) {
        auto outcome = convert();
        benchmark::DoNotOptimize(outcome);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input->ascii.size()));
}

std::string LongName(const char* side, const BasePair& pair, std::size_t length) {
    return std::string(side) + "/" + PairName(pair) + "/" + std::to_string(length);
}

// Keeps the CPU time per iteration of each benchmark: the median when runs are repeated.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so a saved report stays plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (single || median)) {
                cpuNs_[run.run_name.function_name] = run.GetAdjustedCPUTime() * NsPerUnit(run);
            }
        }
    }

    // The engine's time over GMP's for every pair and length that both measured.
    bool PrintRatios() const {
        bool allMet = true;
        std::printf("\n%-8s %10s %16s %16s %16s %8s %8s %16s %8s\n", "pair", "digits", "engine, us",
                    "utf8, us", "gmp, us", "ratio", "utf8", "gmp float, us", "utf8/flt");
        for (const BasePair& pair : kPairs) {
            for (const std::size_t length : kLengths) {
                const auto engine = cpuNs_.find(LongName("Engine", pair, length));
                const auto utf8 = cpuNs_.find(LongName("Utf8", pair, length));
                const auto gmp = cpuNs_.find(LongName("Gmp", pair, length));
                if (engine == cpuNs_.end() || utf8 == cpuNs_.end() || gmp == cpuNs_.end()) {
                    continue;
                }
                const double ratio = engine->second / gmp->second;
                const double utf8Ratio = utf8->second / gmp->second;
                allMet = allMet && ratio <= kRatioGoal && utf8Ratio <= kRatioGoal;
                std::printf("%-8s %10zu %16.1f %16.1f %16.1f %8.3f %8.3f", PairName(pair).c_str(),
                            length, engine->second / 1e3, utf8->second / 1e3, gmp->second / 1e3,
                            ratio, utf8Ratio);
                // The floating peer's goal is for the long decimal results alone.
                const auto floatPeer = cpuNs_.find(LongName("GmpFloat", pair, length));
                if (floatPeer != cpuNs_.end()) {
                    const double floatRatio = utf8->second / floatPeer->second;
                    if (length >= kFloatGoalLength) {
                        allMet = allMet && floatRatio <= kFloatRatioGoal;
                    }
                    std::printf(" %16.1f %8.3f", floatPeer->second / 1e3, floatRatio);
                }
                std::printf("\n");
            }
        }
        std::printf("goal: ratio <= %.1f at every length, and the command line's entry <= %.1f "
                    "times the floating peer from %zu digits: %s\n",
                    kRatioGoal, kFloatRatioGoal, kFloatGoalLength, allMet ? "met" : "MISSED");
        return allMet;
    }

private:
    static double NsPerUnit(const Run& run) {
        switch (run.time_unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        case benchmark::kNanosecond:
            return 1;
        }
        return 1;
    }

    std::map<std::string, double> cpuNs_;
};

void RegisterShortTexts() {
    benchmark::RegisterBenchmark("GmpShort/FF_16to2", GmpShort, "FF", 16, 2);
    benchmark::RegisterBenchmark("Short/FF_16to2", ShortText, "FF", 16, 2);
    benchmark::RegisterBenchmark("ShortUtf8/FF_16to2", ShortUtf8, "FF", 16, 2);
    benchmark::RegisterBenchmark("Short/3,1_10to2", ShortText, "3,1", 10, 2);
    benchmark::RegisterBenchmark("ShortUtf8/3,1_10to2", ShortUtf8, "3,1", 10, 2);
    benchmark::RegisterBenchmark("Short/A,8_16to10", ShortText, "A,8", 16, 10);
    benchmark::RegisterBenchmark("ShortUtf8/A,8_16to10", ShortUtf8, "A,8", 16, 10);
    benchmark::RegisterBenchmark("ShortUtf8/FF,8_16to2", ShortUtf8, "FF,8", 16, 2);
}

// GMP and the engine alternate at each length, so drift in the machine hits both alike.
void RegisterLongTexts() {
    for (const BasePair& pair : kPairs) {
        for (const std::size_t length : kLengths) {
            std::string ascii = RandomDigits(length, pair.from);
            Text units = radixel::FromAscii(ascii);
            const auto input = std::make_shared<const LongInput>(
                LongInput{pair, std::move(ascii), std::move(units)});
            const auto unit = length >= 100'000 ? benchmark::kMillisecond : benchmark::kMicrosecond;
            benchmark::RegisterBenchmark(LongName("Gmp", pair, length).c_str(), GmpLong, input,
                                         false)
                ->Unit(unit);
            if (pair.to == 10) {
                benchmark::RegisterBenchmark(LongName("GmpFloat", pair, length).c_str(), GmpLong,
                                             input, true)
                    ->Unit(unit);
            }
            benchmark::RegisterBenchmark(LongName("Engine", pair, length).c_str(), EngineLong,
                                         input)
                ->Unit(unit);
            benchmark::RegisterBenchmark(LongName("Utf8", pair, length).c_str(), Utf8Long, input)
                ->Unit(unit);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RegisterShortTexts();
    RegisterLongTexts();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
