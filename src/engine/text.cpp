#include "engine/text.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace radixel {

char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

Text AsciiUpper(TextView text) {
    Text upper(text);
    for (char16_t& c : upper) {
        c = AsciiUpper(c);
    }
    return upper;
}

std::size_t FindCodeUnit(TextView text, char16_t unit, std::size_t from) {
    if constexpr (std::endian::native != std::endian::little) {
        return text.find(unit, from);
    }
    // memchr finds the low byte; a match counts where it starts a code unit whose high byte
    // matches too.
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size() * 2;
    const auto low = static_cast<unsigned char>(unit & 0xFFU);
    const auto high = static_cast<unsigned char>(unit >> 8U);
    for (std::size_t at = from * 2; at < size;) {
        const void* found = std::memchr(bytes + at, low, size - at);
        if (found == nullptr) {
            return TextView::npos;
        }
        const auto offset =
            static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes);
        if (offset % 2 == 0 && bytes[offset + 1] == high) {
            return offset / 2;
        }
        at = offset + 1;
    }
    return TextView::npos;
}

std::size_t CountCodeUnit(TextView text, char16_t unit) {
    // Branch-free, so that the compiler may take several units at a time.
    std::size_t count = 0;
    for (const char16_t c : text) {
        count += c == unit ? 1 : 0;
    }
    return count;
}

Text FromAscii(std::string_view ascii) {
    return Text(ascii.begin(), ascii.end());
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// Decodes one code point starting at utf8[pos] and advances pos past it.
char32_t DecodeOne(std::string_view utf8, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(utf8[pos++]);
    if (lead < 0x80U) {
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0U) == 0xC0U) {
        extra = 1;
        cp = lead & 0x1FU;
        minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        extra = 2;
        cp = lead & 0x0FU;
        minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        extra = 3;
        cp = lead & 0x07U;
        minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= utf8.size() || !IsContinuation(static_cast<unsigned char>(utf8[pos]))) {
            return kReplacement;
        }
        cp = (cp << 6U) | (static_cast<unsigned char>(utf8[pos++]) & 0x3FU);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return kReplacement;
    }
    return cp;
}

// The end of the run of ASCII units from pos: the digits of a long number are copied as a
// block rather than a code point at a time, and found a word at a time.
template <typename View> std::size_t AsciiRunEnd(View text, std::size_t pos) {
    using Unit = std::make_unsigned_t<typename View::value_type>;
    constexpr std::size_t kPerWord = sizeof(std::uint64_t) / sizeof(Unit);
    // The bits above 0x7F of every unit in a word.
    constexpr std::uint64_t kHighBits =
        sizeof(Unit) == 1 ? 0x8080808080808080ULL : 0xFF80FF80FF80FF80ULL;
    for (; pos + kPerWord <= text.size(); pos += kPerWord) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + pos, sizeof(word));
        if ((word & kHighBits) != 0) {
            break;
        }
    }
    while (pos < text.size() && static_cast<Unit>(text[pos]) < 0x80U) {
        ++pos;
    }
    return pos;
}

} // namespace

Text FromUtf8(std::string_view utf8) {
    Text text;
    text.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (const std::size_t end = AsciiRunEnd(utf8, pos); end > pos) {
            text.append(utf8.begin() + static_cast<std::ptrdiff_t>(pos),
                        utf8.begin() + static_cast<std::ptrdiff_t>(end));
            pos = end;
            continue;
        }
        const char32_t cp = DecodeOne(utf8, pos);
        if (cp >= 0x10000) {
            const char32_t offset = cp - 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (offset >> 10U)));
            text.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FFU)));
        } else {
            text.push_back(static_cast<char16_t>(cp));
        }
    }
    return text;
}

std::string ToUtf8(TextView text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t end = AsciiRunEnd(text, i); end > i) {
            const std::size_t at = utf8.size();
            utf8.resize(at + (end - i));
            std::transform(text.begin() + static_cast<std::ptrdiff_t>(i),
                           text.begin() + static_cast<std::ptrdiff_t>(end),
                           utf8.begin() + static_cast<std::ptrdiff_t>(at),
                           [](char16_t c) { return static_cast<char>(c); });
            i = end - 1;
            continue;
        }
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10U) + (text[++i] - 0xDC00U);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement; // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            utf8.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            utf8.push_back(static_cast<char>(0xC0U | (cp >> 6U)));
            utf8.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
        } else if (cp < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0U | (cp >> 12U)));
            utf8.push_back(static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU)));
            utf8.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
        } else {
            utf8.push_back(static_cast<char>(0xF0U | (cp >> 18U)));
            utf8.push_back(static_cast<char>(0x80U | ((cp >> 12U) & 0x3FU)));
            utf8.push_back(static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU)));
            utf8.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
        }
    }
    return utf8;
}

} // namespace radixel
