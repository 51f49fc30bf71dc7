// The longest number the number field takes, 32,767 characters, through the Convert command
// for every pair of bases: each conversion has to finish well inside a second, or the window
// would freeze on paste. Arguments: old base, new base, shape (0: all integer digits,
// 1: 16,383 digits on each side of ",").

#include "engine/convertcommand.h"
#include "engine/radix.h"

#include <benchmark/benchmark.h>
#include <random>
#include <variant>

namespace {

using radixel::Base;
using radixel::Text;

constexpr std::size_t kFieldLimit = 32767;

Text LongNumber(Base base, bool fraction) {
    std::mt19937 random(base);
    std::uniform_int_distribution<int> digit(0, base - 1);
    Text text(1, static_cast<char16_t>(radixel::DigitChar(1 + digit(random) % (base - 1))));
    while (text.size() < kFieldLimit) {
        text.push_back(fraction && text.size() == kFieldLimit / 2
                           ? radixel::kSeparator
                           : static_cast<char16_t>(radixel::DigitChar(digit(random))));
    }
    return text;
}

Text BaseText(std::int64_t base) {
    return radixel::FromAscii(std::to_string(base));
}

void BM_ConvertFieldLimit(benchmark::State& state) {
    const auto oldBase = static_cast<Base>(state.range(0));
    const auto newBase = static_cast<Base>(state.range(1));
    const Text number = LongNumber(oldBase, state.range(2) != 0);
    const Text oldText = BaseText(oldBase);
    const Text newText = BaseText(newBase);
    std::size_t resultSize = 0;
    for (auto _ : state) {
        const auto outcome = radixel::RunConvert({oldText, newText, number, u','});
        const auto& done = std::get<radixel::Conversion>(outcome);
        resultSize = done.result.size();
        benchmark::DoNotOptimize(resultSize);
    }
    state.counters["result_chars"] = static_cast<double>(resultSize);
}

BENCHMARK(BM_ConvertFieldLimit)
    ->ArgNames({"from", "to", "fraction"})
    ->ArgsProduct({benchmark::CreateDenseRange(2, 16, 1),
                   benchmark::CreateDenseRange(2, 16, 1),
                   {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
