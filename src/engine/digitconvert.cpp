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
#include <type_traits>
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
    // A power of two whose digit's bits divide 64 reaches 2^64 itself with the integer digits'
    // count, a denominator one past a word.
    const bool reachesTwoToTheWord =
        std::has_single_bit(base) && 64 % static_cast<unsigned>(std::countr_zero(base)) == 0;
    return WordIntegerDigits(base) - (reachesTwoToTheWord ? 1 : 0);
}

static_assert(WordIntegerDigits(16) == 16 && WordFractionDigits(16) == 15);
static_assert(WordIntegerDigits(10) == 19 && WordFractionDigits(10) == 19);
static_assert(WordIntegerDigits(2) == 64 && WordFractionDigits(2) == 63);
static_assert(WordIntegerDigits(8) == 21 && WordFractionDigits(8) == 21);

// The most digits of the base, before or after the ",", that two words take: base^n <= 2^124,
// so that a fraction digit's product with the base, below 16 * 2^124, still fits.
constexpr std::size_t WideDigits(unsigned base) {
    constexpr WideWord kLimit = WideWord{1} << 124U;
    std::size_t digits = 0;
    for (WideWord power = 1; power <= kLimit / base; power *= base) {
        ++digits;
    }
    return digits;
}

static_assert(WideDigits(16) == 31 && WideDigits(10) == 37 && WideDigits(2) == 124);

// Digit values of the bytes, 0xFF for every byte that is a digit of no base.
constexpr auto kDigitOrNone = radixshared::DigitValueTable<256>(0xFF);

// Reads digits of the base from at on into value until a byte that is none; returns where it
// stopped. The value wraps when the digits are more than it holds; the caller counts them.
template <unsigned kFrom, typename Int>
const char* ReadWordDigits(const char* at, const char* end, Int& value) {
    for (; at != end; ++at) {
        const unsigned digit = kDigitOrNone[static_cast<unsigned char>(*at)];
        if (digit >= kFrom) {
            break;
        }
        value = value * kFrom + digit;
    }
    return at;
}

// base^0 to base^(count - 1).
template <typename Int, std::size_t kCount>
constexpr std::array<Int, kCount> PowersOf(unsigned base) {
    std::array<Int, kCount> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * base;
    }
    return powers;
}

using IntegerWriter = std::size_t (*)(char* out, Word integer);

// An integer of two words as AppendInteger writes it: the digits below a word's range one by
// one from the last up, then the word that is left by its own writer in front of them.
std::size_t WriteWideInteger(char* out, WideWord integer, Base to, IntegerWriter writeInteger) {
    std::array<char, 128> low; // from the last digit on
    std::size_t lowDigits = 0;
    for (; integer > std::numeric_limits<Word>::max(); integer /= to) {
        low[lowDigits++] = kDigitAlphabet[static_cast<std::size_t>(integer % to)];
    }
    std::size_t written = writeInteger(out, static_cast<Word>(integer));
    while (lowDigits > 0) {
        out[written++] = low[--lowDigits];
    }
    return written;
}

// The text of a number that takes two words, at out, as AppendValue writes its value: its
// digits, already checked, read again. Kept out of line, so that the commonest numbers' path
// does not pay for its registers and its stack.
template <unsigned kFrom>
[[gnu::noinline]] std::size_t WriteWideNumber(std::string_view integerDigits,
                                              std::string_view fractionDigits, Base to,
                                              IntegerWriter writeInteger, char* out) {
    static constexpr auto kPowers = PowersOf<WideWord, WideDigits(kFrom) + 1>(kFrom);
    const char* const integerEnd = integerDigits.data() + integerDigits.size();
    const char* const fractionEnd = fractionDigits.data() + fractionDigits.size();
    WideWord integer = 0;
    WideWord remainder = 0;
    ReadWordDigits<kFrom>(integerDigits.data(), integerEnd, integer);
    ReadWordDigits<kFrom>(fractionDigits.data(), fractionEnd, remainder);
    radixshared::TextAt written{out + WriteWideInteger(out, integer, to, writeInteger)};
    AppendFraction(written, remainder, kPowers[fractionDigits.size()], to);
    return static_cast<std::size_t>(written.end - out);
}

// WordDigitConverter::Write for one old base: the text read in one pass that checks its digits
// too, then written as AppendValue writes a value of words; the few numbers a word cannot hold
// are read again into two words.
template <unsigned kFrom>
std::size_t WriteWordNumber(std::string_view text, Base to, IntegerWriter writeInteger, char* out) {
    constexpr std::size_t kIntegerDigits = WordIntegerDigits(kFrom);
    constexpr std::size_t kFractionDigits = WordFractionDigits(kFrom);
    constexpr std::size_t kWideDigits = WideDigits(kFrom);
    static constexpr auto kPowers = PowersOf<Word, kFractionDigits + 1>(kFrom);
    if (text.empty() || text.size() > 2 * kWideDigits + 1) {
        return 0;
    }
    const char* const end = text.data() + text.size();
    Word integer = 0;
    const char* const integerEnd = ReadWordDigits<kFrom>(text.data(), end, integer);
    const auto integerDigits = static_cast<std::size_t>(integerEnd - text.data());
    Word remainder = 0;
    std::size_t fractionDigits = 0;
    if (integerEnd != end) {
        if (*integerEnd != static_cast<char>(kSeparator)) {
            return 0;
        }
        const char* const fraction = integerEnd + 1;
        if (ReadWordDigits<kFrom>(fraction, end, remainder) != end) {
            return 0;
        }
        fractionDigits = static_cast<std::size_t>(end - fraction);
    }
    if (integerDigits > kIntegerDigits || fractionDigits > kFractionDigits) {
        return integerDigits > kWideDigits || fractionDigits > kWideDigits
                   ? 0
                   : WriteWideNumber<kFrom>({text.data(), integerDigits},
                                            {end - fractionDigits, fractionDigits}, to,
                                            writeInteger, out);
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
