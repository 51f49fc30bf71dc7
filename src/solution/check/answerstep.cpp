/*
 * Links one digit of a conversion's result to the step of the worked solution it is read off, and
 * puts that link into a Russian sentence. RouteOf picks the route first; StepOf uses it to turn a
 * place in the Truth into a StepMark, or nothing when no step fits; StepText then words that mark.
 * Mark indices count from 0 and mean different things for different kinds, so StepText has to get
 * the same truth, fraction flag and index that StepOf was given.
 */
#include "solution/check/answerstep.h"

#include "engine/exact.h"
#include "solution/check/answerwords.h"
#include "solution/explanation/numbertext.h"

#include <algorithm>
#include <string>

namespace radixel::check::detail {

namespace {

// Digits of the expanded form's sum worked out for a term mark; a longer number gets none.
constexpr std::size_t kMaxTermsSummed = 64;

using Kind = sheet::StepMark::Kind;

// For a target base other than 2 this shows the bits of the result digit itself. For base 2 it
// goes the other way and names the source digit whose bits include the marked one.
Text GroupText(const Explanation& e, const Truth& truth, const sheet::StepMark& mark, bool fraction,
               std::size_t index) {
    if (e.newBase != 2) {
        // A place past the end of the truth's digits reads as 0.
        const char digit = index < (fraction ? truth.fraction : truth.integer).size()
                               ? (fraction ? truth.fraction : truth.integer)[index]
                               : '0';
        return u"Эта цифра — группа " +
               FromAscii(Bits(DigitValue(static_cast<char16_t>(digit)), BitsOf(e.newBase))) + u".";
    }
    const NumberParts parts = SplitNumber(e.number);
    // There is no range check here: the mark must come from StepOf, which refuses groups outside
    // the number.
    const char16_t source = (fraction ? parts.fraction : parts.integer)[mark.first];
    return u"Эта цифра — из группы " + FromAscii(Bits(DigitValue(source), BitsOf(e.oldBase))) +
           u" цифры " + Text(1, AsciiUpper(source)) + u" исходного числа.";
}

} // namespace

// The order of the tests matters: bit groups win over the ladder, which takes the remaining
// non-decimal targets. A decimal target is expanded, unless the source is decimal too and there is
// nothing to convert.
Route RouteOf(const Explanation& e) {
    if (sheet::UsesBitGroups(e)) {
        return Route::BitGroups;
    }
    if (e.newBase != kDecimalBase) {
        return Route::Ladder;
    }
    return e.oldBase == kDecimalBase ? Route::None : Route::Expanded;
}

// Finds the smallest width with 2^width >= base: 8 gives 3, 16 gives 4.
unsigned BitsOf(Base base) {
    unsigned bits = 0;
    while ((1U << bits) < base) {
        ++bits;
    }
    return bits;
}

// Pads with leading zeros up to the width, so 5 at width 4 gives 0101; bits above the width are
// dropped.
std::string Bits(int value, unsigned width) {
    std::string bits;
    for (unsigned b = width; b-- > 0;) {
        bits.push_back(((static_cast<unsigned>(value) >> b) & 1U) != 0 ? '1' : '0');
    }
    return bits;
}

// Adds the terms from the top place down and remembers the position after the last partial sum
// that still differs from the value in place q or above. For binary 1101 and q = 1 the target is
// floor(13 / 10) = 1; the sums 8, 12, 12, 13 give 0, 1, 1, 1, so the term at index 1 settles the
// digit.
std::optional<std::size_t> SettlingTerm(const Explanation& e, std::int64_t q) {
    const NumberParts parts = SplitNumber(e.number);
    const std::size_t size = parts.integer.size() + parts.fraction.size();
    if (size == 0 || size > kMaxTermsSummed) {
        return std::nullopt;
    }
    const mpq_class unit = SignedPower(kDecimalBase, q);
    // Floor of value / 10^q, which drops the digits below place q. Exact rationals matter here: a
    // rounding error next to a whole number would change the digit.
    const auto placeDigits = [&](const mpq_class& value) {
        mpq_class scaled = value / unit;
        mpz_class floor;
        mpz_fdiv_q(floor.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
        return floor;
    };
    const mpz_class target = placeDigits(abs(e.value));
    mpq_class sum = 0;
    std::size_t settling = 0;
    for (std::size_t j = 0; j < size; ++j) {
        const char16_t c =
            j < parts.integer.size() ? parts.integer[j] : parts.fraction[j - parts.integer.size()];
        const auto place =
            static_cast<std::int64_t>(parts.integer.size()) - 1 - static_cast<std::int64_t>(j);
        sum += std::max(DigitValue(c), 0) * SignedPower(e.oldBase, place);
        // No term is negative, so the sums never decrease, and a later mismatch simply moves the
        // settling position on.
        if (placeDigits(sum) != target) {
            settling = j + 1;
        }
    }
    // Keeps the position on an existing term even if the last sum still differs.
    return std::min(settling, size - 1);
}

std::optional<sheet::StepMark> StepOf(const Explanation& e, const Truth& truth, Route route,
                                      bool fraction, std::size_t index) {
    const std::size_t length = truth.integer.size();
    switch (route) {
    case Route::Ladder: {
        const auto& writing = std::get<RadixWriting>(e.writing);
        if (fraction) {
            if (index >= writing.multiplications.size()) {
                return std::nullopt;
            }
            return sheet::StepMark{Kind::Multiplication, false, index, index};
        }
        // The ladder yields the lowest digit first, so the order is reversed: for 13 = 1101 in
        // binary, index 0 is division 3 and index 3 is division 0. The index must be below the
        // integer length, or the unsigned subtraction wraps.
        const std::size_t division = length - 1 - index;
        return sheet::StepMark{Kind::Division, false, division, division};
    }
    case Route::BitGroups: {
        if (e.newBase != 2) {
            return sheet::StepMark{Kind::Group, fraction, index, index};
        }
        const unsigned width = BitsOf(e.oldBase);
        const NumberParts parts = SplitNumber(e.number);
        if (fraction) {
            const std::size_t digit = index / width;
            if (digit >= parts.fraction.size()) {
                return std::nullopt;
            }
            return sheet::StepMark{Kind::Group, true, digit, digit};
        }
        // Groups line up at the comma and the truth has no leading zeros, so integer groups are
        // counted from the right. Hex 2F is 101111: index 0 gives 5 / 4 = 1, the digit 2, and
        // index 2 gives 3 / 4 = 0, the digit F.
        const std::size_t fromRight = (length - 1 - index) / width;
        if (fromRight >= parts.integer.size()) {
            return std::nullopt;
        }
        const std::size_t digit = parts.integer.size() - 1 - fromRight;
        return sheet::StepMark{Kind::Group, false, digit, digit};
    }
    case Route::Expanded: {
        const std::int64_t q = fraction ? -static_cast<std::int64_t>(index) - 1
                                        : static_cast<std::int64_t>(length - 1 - index);
        if (const std::optional<std::size_t> term = SettlingTerm(e, q)) {
            // A term position runs through the integer and fraction digits as one sequence, so the
            // fraction flag stays false; StepText unpacks it the same way.
            return sheet::StepMark{Kind::Term, false, *term, *term};
        }
        return std::nullopt;
    }
    case Route::None:
        break;
    }
    return std::nullopt;
}

Text StepText(const Explanation& e, const Truth& truth, const sheet::StepMark& mark, bool fraction,
              std::size_t index) {
    switch (mark.kind) {
    case Kind::Division: {
        const std::size_t total = LadderLength(e);
        if (total == 1) {
            return u"Целая часть меньше основания: она сама и есть эта цифра.";
        }
        if (mark.first + 1 == total) {
            return u"Эта цифра — последнее частное уголка.";
        }
        const StepList<DivisionStep> divisions = LadderDivisions(e);
        // The step is looked up by its own index because its position in the shown list need not
        // match; when it is not there, the sentence names the division by number.
        const auto step =
            std::find_if(divisions.shown.begin(), divisions.shown.end(),
                         [&](const DivisionStep& s) { return s.index == mark.first; });
        if (step == divisions.shown.end()) {
            return u"Эта цифра — остаток " + Ordinal(mark.first, u"-го") + u" деления.";
        }
        return u"Эта цифра — остаток от деления " + ShortDigits(step->dividend) + u" на " +
               Number(e.newBase) + u".";
    }
    case Kind::Multiplication:
        return u"Эта цифра — целая часть произведения в строке " + Number(mark.first + 1) +
               u" столбца.";
    case Kind::Group:
        return GroupText(e, truth, mark, fraction, index);
    case Kind::Term: {
        const NumberParts parts = SplitNumber(e.number);
        const std::size_t j = mark.first;
        const char16_t c =
            j < parts.integer.size() ? parts.integer[j] : parts.fraction[j - parts.integer.size()];
        // For 10,01 the last digit has j = 3, so its place is 2 - 1 - 3 = -2.
        const auto place =
            static_cast<std::int64_t>(parts.integer.size()) - 1 - static_cast<std::int64_t>(j);
        return u"Эту цифру суммы последним меняет слагаемое цифры " + Text(1, c) + u" разряда " +
               FromUtf8(place < 0 ? "−" + std::to_string(-place) : std::to_string(place)) + u".";
    }
    }
    return {};
}

} // namespace radixel::check::detail
