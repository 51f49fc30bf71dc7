// Reading digit texts into exact values.

#include "engine/exact.h"
#include "engine/radix.h"
#include "engine/radixshared.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace radixel {

namespace {

using radixshared::AsciiDigitValue;
using radixshared::PartsOf;
using radixshared::SplitAtSeparator;

// Digit values of a text, one per code unit; characters outside the alphabet count as 0.
template <typename Char> std::vector<unsigned char> DigitValues(std::basic_string_view<Char> text) {
    std::vector<unsigned char> values(text.size());
    std::transform(text.begin(), text.end(), values.begin(),
                   [](Char c) { return AsciiDigitValue(CodeUnit(c)); });
    return values;
}

mpz_class FromDigitString(const std::string& digits, Base base) {
    mpz_class value;
    mpz_set_str(value.get_mpz_t(), digits.c_str(), base);
    return value;
}

// The integer the digit values stand for, most significant first. Digits may be at or above
// the base; each such digit is split into d mod base, kept in place, and d div base, carried one
// place up. Every pass divides the largest digit by the base, so a few passes of GMP's own
// string conversion do the whole job.
mpz_class ValueOfOversizedDigits(std::vector<unsigned char> values, Base base) {
    mpz_class value = 0;
    mpz_class scale = 1;
    while (true) {
        std::string low(values.size(), '0');
        std::vector<unsigned char> carried(values.size(), 0);
        bool anyCarry = false;
        for (std::size_t i = 0; i < values.size(); ++i) {
            low[i] = kDigitAlphabet[values[i] % base];
            carried[i] = static_cast<unsigned char>(values[i] / base);
            anyCarry = anyCarry || carried[i] != 0;
        }
        value += scale * FromDigitString(low, base);
        if (!anyCarry) {
            return value;
        }
        scale *= base;
        values = std::move(carried);
    }
}

static_assert(GMP_NAIL_BITS == 0, "digits are packed into whole limbs");

#if defined(__SSE2__)
// Sixteen code units as bytes; a unit above 0xFF saturates to 0x7F or 0x80, neither a digit.
inline __m128i SixteenUnits(const char* from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
}
inline __m128i SixteenUnits(const char16_t* from) {
    const auto* units = reinterpret_cast<const __m128i*>(from);
    return _mm_packs_epi16(_mm_loadu_si128(units), _mm_loadu_si128(units + 1));
}

std::uint64_t ReverseBits(std::uint64_t x) {
    x = ((x >> 1U) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1U);
    x = ((x >> 2U) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2U);
    x = ((x >> 4U) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4U);
    return __builtin_bswap64(x);
}

// 64 binary digits, the most significant first, into one limb sixteen at a time: a million
// digits had taken ten instructions each one by one. False, the limb untouched, when a unit is
// not "0" or "1"; the digit-by-digit way then reads those 64 as before.
template <typename Char> bool PackBinaryLimb(const Char* from, mp_limb_t& limb) {
    std::uint64_t gathered = 0; // bit i: the digit from[i]
    for (unsigned block = 0; block < 4; ++block) {
        const __m128i units = SixteenUnits(from + 16 * block);
        const __m128i digit = _mm_cmpeq_epi8(_mm_or_si128(units, _mm_set1_epi8(1)),
                                             _mm_set1_epi8(static_cast<char>('1')));
        if (_mm_movemask_epi8(digit) != 0xFFFF) {
            return false;
        }
        // Each byte's low bit moved to its top, where movemask takes it.
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(units, 7)));
        gathered |= static_cast<std::uint64_t>(bits) << (16U * block);
    }
    limb = ReverseBits(gathered);
    return true;
}
#endif

// Digits of kBits bits, a whole number of them to a limb: each limb from a fixed count of digits,
// from the last digit up; the top limb takes what is left. Returns every digit value ORed.
template <unsigned kBits, typename Char>
unsigned PackWholeLimbs(mp_limb_t* limbs, std::size_t& next, std::basic_string_view<Char> text) {
    constexpr std::size_t kPerLimb = GMP_NUMB_BITS / kBits;
    const Char* end = text.data() + text.size();
    unsigned seen = 0;
    const auto pack = [&seen](const Char* from, const Char* to) {
        mp_limb_t limb = 0;
        for (; from != to; ++from) {
            const unsigned digit = AsciiDigitValue(CodeUnit(*from));
            seen |= digit;
            limb = (limb << kBits) | digit;
        }
        return limb;
    };
    for (std::size_t whole = text.size() / kPerLimb; whole > 0; --whole) {
        end -= kPerLimb;
#if defined(__SSE2__)
        if constexpr (kBits == 1 && GMP_NUMB_BITS == 64) {
            if (PackBinaryLimb(end, limbs[next])) {
                ++next;
                continue;
            }
        }
#endif
        limbs[next++] = pack(end, end + kPerLimb);
    }
    if (end != text.data()) {
        limbs[next++] = pack(text.data(), end);
    }
    return seen;
}

// Digits of base 8, whose three bits straddle limbs: the high bits of such a digit start the next
// limb. Returns every digit value ORed.
template <typename Char>
unsigned PackStraddlingDigits(mp_limb_t* limbs, std::size_t& next,
                              std::basic_string_view<Char> text, unsigned bits) {
    mp_limb_t limb = 0;
    unsigned filled = 0;
    unsigned seen = 0;
    for (auto c = text.rbegin(); c != text.rend(); ++c) {
        const unsigned digit = AsciiDigitValue(CodeUnit(*c));
        seen |= digit;
        limb |= static_cast<mp_limb_t>(digit) << filled;
        filled += bits;
        if (filled >= GMP_NUMB_BITS) {
            limbs[next++] = limb;
            filled -= GMP_NUMB_BITS;
            limb = filled == 0 ? 0 : static_cast<mp_limb_t>(digit) >> (bits - filled);
        }
    }
    if (filled > 0) {
        limbs[next++] = limb;
    }
    return seen;
}

// A power-of-two base: the digits' bits go straight into the limbs, from the last digit up, in
// one pass without a copy of the text. False, and the value untouched, when a digit is at or
// above the base.
template <typename Char>
bool PackPowerOfTwoDigits(mpz_class& value, std::basic_string_view<Char> text, Base base) {
    const auto bits = static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(base)));
    const std::size_t limbCount = (text.size() * bits + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;
    mp_limb_t* const limbs = mpz_limbs_write(value.get_mpz_t(), static_cast<mp_size_t>(limbCount));
    std::size_t next = 0;
    unsigned seen = 0; // every digit value ORed: one at or above the base sets a higher bit
    switch (bits) {
    case 1:
        seen = PackWholeLimbs<1>(limbs, next, text);
        break;
    case 2:
        seen = PackWholeLimbs<2>(limbs, next, text);
        break;
    case 4:
        seen = PackWholeLimbs<4>(limbs, next, text);
        break;
    default:
        seen = PackStraddlingDigits(limbs, next, text, bits);
        break;
    }
    if (seen >= base) {
        mpz_limbs_finish(value.get_mpz_t(), 0);
        return false;
    }
    mpz_limbs_finish(value.get_mpz_t(), static_cast<mp_size_t>(next));
    return true;
}

// Any other base: the digit values go to mpn_set_str, which does what mpz_set_str does after its
// own copy of the text. False when a digit is at or above the base.
template <typename Char>
bool SetDigits(mpz_class& value, std::basic_string_view<Char> text, Base base) {
    std::vector<unsigned char> digits(text.size());
    unsigned char largest = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        digits[i] = AsciiDigitValue(CodeUnit(text[i]));
        largest = std::max(largest, digits[i]);
    }
    if (largest >= base) {
        return false;
    }
    // GMP asks room for the largest number of that many digits and one limb more.
    const auto bitsPerDigit = static_cast<std::size_t>(std::bit_width(base - 1U));
    const std::size_t limbCount = text.size() * bitsPerDigit / GMP_NUMB_BITS + 2;
    mp_limb_t* const limbs = mpz_limbs_write(value.get_mpz_t(), static_cast<mp_size_t>(limbCount));
    const mp_size_t written = mpn_set_str(limbs, digits.data(), digits.size(), base);
    mpz_limbs_finish(value.get_mpz_t(), written);
    return true;
}

// Digits below the base, the case of every checked input, are converted in one GMP call without
// the per-digit division of the general case.
template <typename Char> mpz_class ValueOfDigitsIn(std::basic_string_view<Char> text, Base base) {
    // Leading zeros, characters outside the alphabet among them, add nothing.
    while (!text.empty() && AsciiDigitValue(CodeUnit(text.front())) == 0) {
        text.remove_prefix(1);
    }
    mpz_class value;
    if (text.empty()) {
        return value;
    }
    const bool converted = std::has_single_bit(static_cast<unsigned>(base))
                               ? PackPowerOfTwoDigits(value, text, base)
                               : SetDigits(value, text, base);
    if (!converted) {
        return ValueOfOversizedDigits(DigitValues(text), base);
    }
    return value;
}

template <typename Char> mpq_class ValueOfText(std::basic_string_view<Char> text, Base base) {
    const PartsOf<Char> parts = SplitAtSeparator(text);
    mpq_class value;
    // Swapped in rather than copied: the integer part may have a million digits.
    mpz_class integer = ValueOfDigitsIn(parts.integer, base);
    value.get_num().swap(integer);
    if (!parts.fraction.empty()) {
        value += OverBasePower(ValueOfDigitsIn(parts.fraction, base), base,
                               static_cast<unsigned long>(parts.fraction.size()));
    }
    return value;
}

} // namespace

namespace radixshared {

mpz_class ValueOfDigits(std::string_view text, Base base) {
    return ValueOfDigitsIn(text, base);
}

mpz_class ValueOfDigits(TextView text, Base base) {
    return ValueOfDigitsIn(text, base);
}

} // namespace radixshared

int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    return -1;
}

NumberParts SplitNumber(TextView text) {
    const PartsOf<char16_t> parts = SplitAtSeparator(text);
    return {parts.integer, parts.fraction};
}

mpq_class ConvertToDec(TextView text, Base base) {
    return ValueOfText(text, base);
}

mpq_class ConvertToDec(std::string_view text, Base base) {
    return ValueOfText(text, base);
}

} // namespace radixel
