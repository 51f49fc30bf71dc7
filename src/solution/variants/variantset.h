#pragma once

#include "engine/convertcommand.h"
#include "solution/variants/taskkind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A class set of variants: every variant has the same kinds of task in the same order, each
// task's number of the same digit counts and steps as the same task of every other variant, no
// task twice in the set, and the whole set drawn from its number alone.
namespace radixel::variants {

inline constexpr std::int64_t kMaxVariants = 40;
inline constexpr std::int64_t kMaxTasks = 10;
inline constexpr std::uint64_t kMaxSetNumber = 999'999'999;

// One task: the number to convert and its answers, both from the Convert command: its result as
// the result field shows it, and the exact value (the period in parentheses).
struct Task {
    KindRequest kind;
    Base from = kDecimalBase;
    Base to = 2;
    std::string number; // UTF-8, "," before the fraction
    std::string answer;
    std::string exact;
    bool answerExact = true; // the result is the exact value, not cut short
};

struct Variant {
    std::vector<Task> tasks;
};

struct SetRequest {
    // The kinds of task, repeated in this order until every variant has `tasks` tasks.
    std::vector<KindRequest> kinds;
    std::int64_t variants = 1;
    std::optional<std::int64_t> tasks; // none: one task of each kind
    std::uint64_t number = 1;
};

struct VariantSet {
    std::uint64_t number = 0;
    std::vector<KindRequest> positions; // the kind of each task of a variant
    std::vector<Variant> variants;
};

std::variant<VariantSet, VariantError> MakeVariantSet(const SetRequest& request);

// The Convert command's request for a task, the texts it points at kept by the caller.
struct TaskTexts {
    Text from;
    Text to;
    Text number;
    ConvertRequest Request() const { return {from, to, number, u','}; }
};
TaskTexts TextsOf(const Task& task);

} // namespace radixel::variants
