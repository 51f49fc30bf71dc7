#include "engine/inputrules.h"

#include <array>
#include <string_view>

namespace radixel {

namespace {

CharSet SetOf(std::string_view characters) {
    CharSet set;
    for (const char c : characters) {
        set.set(static_cast<unsigned char>(c));
    }
    return set;
}

std::array<CharSet, kMaxBase + 1> MakeBaseDigits() {
    std::array<CharSet, kMaxBase + 1> sets{};
    for (Base base = kMinBase; base <= kMaxBase; ++base) {
        sets[base] = SetOf(kDigitAlphabet.substr(0, base));
        sets[base].set(static_cast<unsigned char>(kSeparator));
    }
    return sets;
}

} // namespace

bool Contains(const CharSet& set, char16_t c) {
    return c < set.size() && set.test(c);
}

const CharSet& BaseKeys() {
    static const CharSet keys = SetOf("\b,.0123456789");
    return keys;
}

const CharSet& NumberKeys() {
    static const CharSet keys = SetOf("\b,.0123456789ABCDEFabcdef");
    return keys;
}

const CharSet& BaseDigits(Base base) {
    static const auto sets = MakeBaseDigits();
    return sets.at(base);
}

char16_t FilterKey(char16_t key, const CharSet& allowed) {
    if (!Contains(allowed, key)) {
        return kDroppedKey;
    }
    return key == u'.' ? kSeparator : key;
}

Text FilterText(TextView text, const CharSet& allowed) {
    Text admitted;
    admitted.reserve(text.size());
    for (const char16_t c : text) {
        const char16_t kept = FilterKey(c, allowed);
        if (kept != kDroppedKey && kept != kBackspace) {
            admitted.push_back(kept);
        }
    }
    return admitted;
}

namespace {

template <typename Char> bool AllAdmitted(std::basic_string_view<Char> text, Base base) {
    // The digit sets with lower case folded in, as plain tables: numbers run to a million
    // characters, and one lookup per character keeps the check far below the conversion.
    using Admitted = std::array<bool, 256>;
    static const auto tables = [] {
        std::array<Admitted, kMaxBase + 1> all{};
        for (Base b = kMinBase; b <= kMaxBase; ++b) {
            for (char16_t c = 0; c < 256; ++c) {
                all[b][c] = Contains(BaseDigits(b), AsciiUpper(c));
            }
        }
        return all;
    }();
    const Admitted& admitted = tables.at(base);
    bool allAdmitted = true;
    for (const Char c : text) {
        const char16_t unit = CodeUnit(c);
        allAdmitted &= unit < admitted.size() && admitted[unit];
    }
    return allAdmitted;
}

} // namespace

bool CheckNumber(TextView text, Base base) {
    return AllAdmitted(text, base);
}

bool CheckNumber(std::string_view text, Base base) {
    return AllAdmitted(text, base);
}

bool IsBaseAccepted(std::int64_t value) {
    return value >= kMinBase && value <= kMaxBase;
}

} // namespace radixel
