#pragma once

#include <cstdint>

namespace radixel {

// The one rule for a run too long to show whole (digits, steps, rows, groups): more than
// `limit` items are shown by their first and last `ends` items, and what lies between is said
// by its count.
struct RunEnds {
    std::uint64_t limit;
    std::uint64_t ends;

    constexpr bool Whole(std::uint64_t size) const { return size <= limit; }
    // Whether item i of a run of this size is shown.
    constexpr bool Shown(std::uint64_t i, std::uint64_t size) const {
        return Whole(size) || i < ends || i >= size - ends;
    }
    // The items between the two ends that are left out; 0 for a run shown whole.
    constexpr std::uint64_t LeftOut(std::uint64_t size) const {
        return Whole(size) ? 0 : size - 2 * ends;
    }
};

// Walks a run as the rule shows it: item(i) for each item shown, in order, and gap() once, where
// the items left out would stand (LeftOut counts them). The middle is skipped, not visited.
template <typename Item, typename Gap>
void ForEachShown(RunEnds rule, std::uint64_t size, Item item, Gap gap) {
    for (std::uint64_t i = 0; i < size; ++i) {
        if (!rule.Shown(i, size)) {
            gap();
            i = size - rule.ends - 1;
            continue;
        }
        item(i);
    }
}

} // namespace radixel
