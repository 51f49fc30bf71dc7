#include "engine/inputrules.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace radixel {

namespace {

CharSet SetOf(std::string_view characters) {
    CharSet set;
    for (const char c : characters) {
        set.set(static_cast<unsigned char>(c));
    }
    return set;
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

// 0xFF when the code unit, upper-cased, may stand in a number of the base, 0 otherwise: the digit
// sets as comparisons in the width of a code unit, which the compiler makes for many at once.
template <typename Unit> unsigned char AdmittedMask(Unit unit, Unit decimalDigits, Unit letters) {
    const bool digit = static_cast<Unit>(unit - u'0') < decimalDigits;
    // Setting bit 5 makes "A"-"F" "a"-"f", and no other code unit either of them.
    const bool letter = static_cast<Unit>((unit | 0x20U) - u'a') < letters;
    return digit || letter || unit == kSeparator ? 0xFF : 0;
}

template <typename Char> bool AllAdmitted(std::basic_string_view<Char> text, Base base) {
    using Unit = std::make_unsigned_t<Char>;
    const auto decimalDigits = static_cast<Unit>(std::min<unsigned>(base, 10));
    const auto letters = static_cast<Unit>(base > 10 ? base - 10 : 0);
    // Numbers run to a million characters: blocks of a fixed length let the compiler check them
    // many at a time at -O2 too, with no epilogue inside the block.
    constexpr std::size_t kBlock = 64;
    unsigned char admitted = 0xFF;
    std::size_t i = 0;
    for (; i + kBlock <= text.size(); i += kBlock) {
        unsigned char block = 0xFF;
        for (std::size_t k = 0; k < kBlock; ++k) {
            block &= AdmittedMask(static_cast<Unit>(text[i + k]), decimalDigits, letters);
        }
        admitted &= block;
    }
    for (; i < text.size(); ++i) {
        admitted &= AdmittedMask(static_cast<Unit>(text[i]), decimalDigits, letters);
    }
    return admitted != 0;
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
