#include "engine/text.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace radixel {

namespace {

#if defined(__SSE2__)
// The digits of a number of a million digits go through these loops several times; sixteen bytes
// at a time they cost a few passes of the vector unit rather than a loop step per unit.
constexpr std::size_t kVectorUnits = sizeof(__m128i) / sizeof(char16_t);

__m128i LoadUnits(const char16_t* units) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
}

void StoreUnits(char16_t* units, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(units), value);
}
#endif

// Widens bytes to code units as the char to char16_t conversion does: a byte above 0x7F, a
// negative char, becomes 0xFF80 to 0xFFFF.
void WidenInto(char16_t* out, const char* bytes, std::size_t size) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 2 * kVectorUnits <= size; i += 2 * kVectorUnits) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i signs = _mm_cmpgt_epi8(_mm_setzero_si128(), chunk);
        StoreUnits(out + i, _mm_unpacklo_epi8(chunk, signs));
        StoreUnits(out + i + kVectorUnits, _mm_unpackhi_epi8(chunk, signs));
    }
#endif
    for (; i < size; ++i) {
        out[i] = static_cast<char16_t>(bytes[i]);
    }
}

// Narrows code units below 0x80 to bytes.
void NarrowAsciiInto(char* out, const char16_t* units, std::size_t size) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 2 * kVectorUnits <= size; i += 2 * kVectorUnits) {
        const __m128i bytes =
            _mm_packus_epi16(LoadUnits(units + i), LoadUnits(units + i + kVectorUnits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
    }
#endif
    for (; i < size; ++i) {
        out[i] = static_cast<char>(units[i]);
    }
}

} // namespace

// Letters outside a to z stay as they are, so upper-casing does not depend on a locale or change
// the length.
char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

Text AsciiUpper(TextView text) {
    Text upper(text);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Units from 'a' to 'z' lose 0x20; the signed compares see no unit above 0x7FFF as a letter.
    const __m128i beforeA = _mm_set1_epi16(static_cast<short>(u'a' - 1));
    const __m128i afterZ = _mm_set1_epi16(static_cast<short>(u'z' + 1));
    const __m128i caseBit = _mm_set1_epi16(0x20);
    for (; i + kVectorUnits <= upper.size(); i += kVectorUnits) {
        const __m128i units = LoadUnits(upper.data() + i);
        const __m128i letters =
            _mm_and_si128(_mm_cmpgt_epi16(units, beforeA), _mm_cmplt_epi16(units, afterZ));
        StoreUnits(upper.data() + i, _mm_sub_epi16(units, _mm_and_si128(letters, caseBit)));
    }
#endif
    for (; i < upper.size(); ++i) {
        upper[i] = AsciiUpper(upper[i]);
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
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Each 16-bit lane counts its matches, at most 0x7FFF of them (the sums below read lanes as
    // signed) before they are added up.
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    const __m128i ones = _mm_set1_epi16(1);
    while (i + kVectorUnits <= text.size()) {
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t step = 0; step < 0x7FFF && i + kVectorUnits <= text.size();
             ++step, i += kVectorUnits) {
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(LoadUnits(text.data() + i), wanted));
        }
        // Pairs of lanes as 32-bit sums, then the four of them.
        const __m128i pairs = _mm_madd_epi16(lanes, ones);
        alignas(16) std::uint32_t sums[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), pairs);
        count += std::size_t{sums[0]} + sums[1] + sums[2] + sums[3];
    }
#endif
    for (; i < text.size(); ++i) {
        count += text[i] == unit ? 1 : 0;
    }
    return count;
}

Text FromAscii(std::string_view ascii) {
    Text text(ascii.size(), u'\0');
    WidenInto(text.data(), ascii.data(), ascii.size());
    return text;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// Decodes one code point starting at utf8[pos] and advances pos past it.
char32_t DecodeOne(std::string_view utf8, std::size_t& pos) {
    // Requires pos to be inside the text. The lead byte is consumed before any check, so even a
    // bad byte moves pos on and the caller's loop ends.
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
        // A continuation byte with no lead, or a byte that can't start a sequence, is replaced
        // alone.
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed and starts the next code point: E2 82 41
        // gives U+FFFD and then "A".
        if (pos >= utf8.size() || !IsContinuation(static_cast<unsigned char>(utf8[pos]))) {
            return kReplacement;
        }
        cp = (cp << 6U) | (static_cast<unsigned char>(utf8[pos++]) & 0x3FU);
    }
    // Rejects overlong forms, values past the Unicode range and encoded surrogates. C0 80 would
    // decode to 0, below the minimum of 0x80.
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
            const std::size_t at = text.size();
            text.resize(at + (end - pos));
            WidenInto(text.data() + at, utf8.data() + pos, end - pos);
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
    AppendUtf8(utf8, text);
    return utf8;
}

void AppendUtf8(std::string& utf8, TextView text) {
    if (utf8.capacity() - utf8.size() < text.size()) {
        utf8.reserve(utf8.size() + text.size());
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t end = AsciiRunEnd(text, i); end > i) {
            const std::size_t at = utf8.size();
            utf8.resize(at + (end - i));
            NarrowAsciiInto(utf8.data() + at, text.data() + i, end - i);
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
}

} // namespace radixel
