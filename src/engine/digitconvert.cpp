// Digit text to digit text without the exact value in between.

#include "engine/exact.h"
#include "engine/radix.h"
#include "engine/radixshared.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace radixel {

namespace {

using radixshared::AppendFraction;
using radixshared::AppendValue;
using radixshared::AsciiDigitValue;
using radixshared::PartsOf;
using radixshared::SplitAtSeparator;
using radixshared::ValueOfDigits;
using radixshared::Word;

// A value read from its text: integer + remainder/denominator, the fraction not reduced.
template <typename Int> struct ReadValue {
    Int integer;
    Int remainder;
    Int denominator;
};

// The integer of a digit text when it fits a word; digits at or above the base count as the
// reader counts them.
std::optional<Word> WordOfDigits(std::string_view digits, Base base) {
    Word value = 0;
    for (const char c : digits) {
        if (__builtin_mul_overflow(value, Word{base}, &value) ||
            __builtin_add_overflow(value, Word{AsciiDigitValue(CodeUnit(c))}, &value)) {
            return std::nullopt;
        }
    }
    return value;
}

// The value of a text in words, when its integer part and its fraction's denominator,
// base^digits, fit one.
std::optional<ReadValue<Word>> WordValue(const PartsOf<char>& parts, Base base) {
    Word denominator = 1;
    for (std::size_t i = 0; i < parts.fraction.size(); ++i) {
        if (denominator > std::numeric_limits<Word>::max() / base) {
            return std::nullopt;
        }
        denominator *= base;
    }
    const std::optional<Word> integer = WordOfDigits(parts.integer, base);
    const std::optional<Word> fraction = WordOfDigits(parts.fraction, base);
    if (!integer || !fraction) {
        return std::nullopt;
    }
    // Digits at or above the base can make the fraction one or more.
    ReadValue<Word> value{*integer, *fraction % denominator, denominator};
    if (__builtin_add_overflow(value.integer, *fraction / denominator, &value.integer)) {
        return std::nullopt;
    }
    return value;
}

ReadValue<mpz_class> GmpValue(const PartsOf<char>& parts, Base base) {
    ReadValue<mpz_class> value{ValueOfDigits(parts.integer, base),
                               ValueOfDigits(parts.fraction, base),
                               Power(base, static_cast<unsigned long>(parts.fraction.size()))};
    if (value.remainder >= value.denominator) {
        value.integer += value.remainder / value.denominator;
        value.remainder %= value.denominator;
    }
    return value;
}

// Regrouping when every digit written takes a whole number of digits read (2 to 16, 2 to 8,
// 2 to 4, 4 to 16): a fixed count of digits per output digit, from the last up, with no bits
// carried over. The groups never outnumber count (the top digit is not zero); with digits below
// the base they fill it. False when a digit is at or above its base; what was written is then
// garbage.
template <unsigned kFromBits, unsigned kPerGroup>
bool GatherWholeGroups(char* first, std::size_t count, std::string_view digits, Base to) {
    const char* in = digits.data() + digits.size();
    char* out = first + count;
    unsigned seen = 0; // every digit value ORed: one at or above the base sets a higher bit
    for (std::size_t group = digits.size() / kPerGroup; group > 0; --group) {
        in -= kPerGroup;
        unsigned bits = 0;
        for (unsigned k = 0; k < kPerGroup; ++k) {
            const unsigned value = AsciiDigitValue(CodeUnit(in[k]));
            seen |= value;
            bits = (bits << kFromBits) | value;
        }
        *--out = kDigitAlphabet[bits & (to - 1U)];
    }
    if (in != digits.data()) {
        unsigned bits = 0;
        for (const char* c = digits.data(); c != in; ++c) {
            const unsigned value = AsciiDigitValue(CodeUnit(*c));
            seen |= value;
            bits = (bits << kFromBits) | value;
        }
        *--out = kDigitAlphabet[bits & (to - 1U)];
    }
    return seen < (1U << kFromBits);
}

// The gathering for the pair, or nothing when a digit written does not take whole digits read.
using Gatherer = bool (*)(char*, std::size_t, std::string_view, Base);
Gatherer GathererFor(unsigned fromBits, unsigned toBits) {
    if (fromBits == 1) {
        switch (toBits) {
        case 2:
            return &GatherWholeGroups<1, 2>;
        case 3:
            return &GatherWholeGroups<1, 3>;
        case 4:
            return &GatherWholeGroups<1, 4>;
        default:
            return nullptr;
        }
    }
    return fromBits == 2 && toBits == 4 ? &GatherWholeGroups<2, 2> : nullptr;
}

// The integer digits of one power of two base written in another, its bits regrouped from the
// last digit up, in one pass; nothing when a digit is at or above its base. The text is sized to
// the digits GMP writes, without leading zeros, so nothing is moved afterwards.
bool AppendRegrouped(std::string& text, std::string_view digits, Base from, Base to) {
    const unsigned fromBits = BitsPerDigit(from);
    const unsigned toBits = BitsPerDigit(to);
    // Characters outside the alphabet are zero digits too.
    while (!digits.empty() && AsciiDigitValue(CodeUnit(digits.front())) == 0) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        text.push_back('0');
        return true;
    }
    const Word top = AsciiDigitValue(CodeUnit(digits.front()));
    const std::size_t bits =
        (digits.size() - 1) * fromBits + static_cast<std::size_t>(std::bit_width(top));
    const std::size_t count = (bits + toBits - 1) / toBits;
    const std::size_t start = text.size();
    text.resize(start + count);
    char* const first = text.data() + start;
    if (const Gatherer gather = GathererFor(fromBits, toBits)) {
        if (gather(first, count, digits, to)) {
            return true;
        }
        text.resize(start);
        return false;
    }
    char* out = first + count;
    unsigned pending = 0; // bits in `group` not yet written
    Word group = 0;
    for (auto c = digits.rbegin(); c != digits.rend(); ++c) {
        const Word value = AsciiDigitValue(CodeUnit(*c));
        if (value >= from) {
            text.resize(start);
            return false;
        }
        group |= value << pending;
        pending += fromBits;
        // The top digit's leading zero bits find the text full.
        for (; pending >= toBits && out != first; pending -= toBits, group >>= toBits) {
            *--out = kDigitAlphabet[group & (to - 1U)];
        }
    }
    if (out != first) {
        *--out = kDigitAlphabet[group];
    }
    return true;
}

__extension__ typedef unsigned __int128 WideWord;

// The most digits of the base below a word's 2^64: base^n - 1 fits.
constexpr std::size_t WordIntegerDigits(unsigned base) {
    std::size_t digits = 0;
    for (WideWord power = base; power <= (WideWord{1} << 64U); power *= base) {
        ++digits;
    }
    return digits;
}

// The most fraction digits whose denominator, base^n, fits a word.
constexpr std::size_t WordFractionDigits(unsigned base) {
    // Only a power of two can reach 2^64 itself: 2^64 - 1 is then the largest denominator's
    // value, one digit short.
    const bool reachesTwoToTheWord =
        std::has_single_bit(base) && 64 % static_cast<unsigned>(std::countr_zero(base)) == 0;
    return WordIntegerDigits(base) - (reachesTwoToTheWord ? 1 : 0);
}

static_assert(WordIntegerDigits(16) == 16 && WordFractionDigits(16) == 15);
static_assert(WordIntegerDigits(10) == 19 && WordFractionDigits(10) == 19);
static_assert(WordIntegerDigits(2) == 64 && WordFractionDigits(2) == 63);
static_assert(WordIntegerDigits(8) == 21 && WordFractionDigits(8) == 21);

// Digit values of the bytes, 0xFF for every byte that is a digit of no base.
constexpr std::array<unsigned char, 256> kDigitOrNone = [] {
    std::array<unsigned char, 256> values{};
    values.fill(0xFF);
    for (unsigned char d = 0; d < 10; ++d) {
        values['0' + d] = d;
    }
    for (unsigned char d = 0; d < 6; ++d) {
        values['A' + d] = static_cast<unsigned char>(10 + d);
        values['a' + d] = static_cast<unsigned char>(10 + d);
    }
    return values;
}();

// Reads digits of the base from at on into value until a byte that is none; returns where it
// stopped. The caller bounds the count, so the value never wraps where it is used.
template <unsigned kFrom> const char* ReadWordDigits(const char* at, const char* end, Word& value) {
    for (; at != end; ++at) {
        const unsigned digit = kDigitOrNone[static_cast<unsigned char>(*at)];
        if (digit >= kFrom) {
            break;
        }
        value = value * kFrom + digit;
    }
    return at;
}

template <unsigned kFrom> constexpr auto PowersOf() {
    std::array<Word, WordFractionDigits(kFrom) + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * kFrom;
    }
    return powers;
}

// WordDigitConverter::Write for one old base: the text read in one pass that checks its digits
// too, then written as AppendValue writes a value of words.
template <unsigned kFrom>
std::size_t WriteWordNumber(std::string_view text, Base to,
                            std::size_t (*writeInteger)(char*, Word), char* out) {
    constexpr std::size_t kIntegerDigits = WordIntegerDigits(kFrom);
    constexpr std::size_t kFractionDigits = WordFractionDigits(kFrom);
    static constexpr auto kPowers = PowersOf<kFrom>();
    if (text.empty() || text.size() > kIntegerDigits + 1 + kFractionDigits) {
        return 0;
    }
    const char* const end = text.data() + text.size();
    Word integer = 0;
    const char* at = ReadWordDigits<kFrom>(text.data(), end, integer);
    if (static_cast<std::size_t>(at - text.data()) > kIntegerDigits) {
        return 0;
    }
    Word remainder = 0;
    std::size_t fractionDigits = 0;
    if (at != end) {
        if (*at != static_cast<char>(kSeparator)) {
            return 0;
        }
        const char* const fraction = at + 1;
        at = ReadWordDigits<kFrom>(fraction, end, remainder);
        fractionDigits = static_cast<std::size_t>(at - fraction);
        if (at != end || fractionDigits > kFractionDigits) {
            return 0;
        }
    }
    radixshared::TextAt written{out + writeInteger(out, integer)};
    AppendFraction(written, remainder, kPowers[fractionDigits], to);
    return static_cast<std::size_t>(written.end - out);
}

// One reader per old base, indexed by the base; the slots of 0 and 1 hold base 2's.
template <std::size_t... kBases>
constexpr auto WordNumberWriters(std::index_sequence<kBases...> /*bases*/) {
    return std::array{
        &WriteWordNumber<std::max<unsigned>(static_cast<unsigned>(kBases), kMinBase)>...};
}

constexpr auto kWordNumberWriters = WordNumberWriters(std::make_index_sequence<kMaxBase + 1>{});

} // namespace

WordDigitConverter::WordDigitConverter(Base from, Base to)
    : write_(kWordNumberWriters.at(from)), writeInteger_(radixshared::WordWriterFor(to)), to_(to) {}

void ConvertDigits(std::string_view text, Base from, Base to, std::string& written) {
    const PartsOf<char> parts = SplitAtSeparator(text);
    written.clear();
    if (const auto value = WordValue(parts, from)) {
        AppendValue(written, value->integer, value->remainder, value->denominator, to);
        return;
    }
    // Long power-of-two numbers: the integer digits need no number in between, and the fraction
    // is read on its own, unless digits above its base carry into the integer.
    if (BitsPerDigit(from) != 0 && BitsPerDigit(to) != 0 &&
        AppendRegrouped(written, parts.integer, from, to)) {
        ReadValue<mpz_class> fraction = GmpValue({{}, parts.fraction}, from);
        if (fraction.integer == 0) {
            AppendFraction(written, std::move(fraction.remainder), std::move(fraction.denominator),
                           to);
            return;
        }
        written.clear();
    }
    ReadValue<mpz_class> value = GmpValue(parts, from);
    AppendValue(written, value.integer, std::move(value.remainder), std::move(value.denominator),
                to);
}

std::string ConvertDigits(std::string_view text, Base from, Base to) {
    std::string written;
    ConvertDigits(text, from, to, written);
    return written;
}

} // namespace radixel
