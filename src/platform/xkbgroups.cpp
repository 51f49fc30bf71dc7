/*
 * Finds the keyboard group that holds the US layout in an XKB symbols name, testing the parts
 * between + and | from left to right; the first match wins.
 */
#include "platform/keyboardlayout.h"

namespace radixel::platform {

namespace {

constexpr int kMaxGroups = 4;

// One part of a symbols name: "layout", "layout(variant)", either followed by ":group".
std::optional<int> UsGroupOf(std::string_view part) {
    // Names count groups from 1 and the result from 0. In "pc+ru+us:2" the first two parts fail,
    // and "us:2" gives 1; a plain "us" gives 0.
    int group = 1;
    if (const auto colon = part.find(':'); colon != std::string_view::npos) {
        const std::string_view digits = part.substr(colon + 1);
        if (digits.size() != 1 || digits[0] < '1' || digits[0] > '0' + kMaxGroups) {
            return std::nullopt;
        }
        group = digits[0] - '0';
        part = part.substr(0, colon);
    }
    if (const auto paren = part.find('('); paren != std::string_view::npos) {
        part = part.substr(0, paren);
    }
    if (part != "us") {
        return std::nullopt;
    }
    return group - 1;
}

} // namespace

std::optional<int> FindUsGroup(std::string_view symbols) {
    while (!symbols.empty()) {
        const auto end = symbols.find_first_of("+|");
        if (const auto group = UsGroupOf(symbols.substr(0, end))) {
            return group;
        }
        if (end == std::string_view::npos) {
            break;
        }
        symbols.remove_prefix(end + 1);
    }
    return std::nullopt;
}

} // namespace radixel::platform
