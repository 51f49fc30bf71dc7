/*
 * Builds the verdicts for answers that are right and decides which remarks on their writing go
 * with them. RightWith takes the notes the caller has established, adds those for lower case and
 * extra zeros, and turns each into a sentence. RoundedRight tests a base 10 answer against the
 * exact value with rational arithmetic and, on success, rewrites the first sentence RightWith
 * made.
 */
#include "solution/check/answerright.h"

#include "engine/decimal.h"
#include "engine/exact.h"
#include "solution/explanation/numbertext.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace radixel::check::detail {

namespace {

// Whether every fraction digit the answer wrote, its last zeros too, is a digit of the exact
// value before it ends.
bool ZerosAreDigits(const CheckContext& c) {
    const std::string& written = c.parsed.fraction;
    if (c.truth.fraction.compare(0, written.size(), written) != 0) {
        return false;
    }
    const Expansion& exact = c.e.exact;
    // A periodic value never runs out of digits. A finite one does: 0,5 has one, so the second
    // digit of 0,50 is an extra zero.
    return exact.Periodic() || exact.prePeriod.length >= CountAsMpz(written.size());
}

Text NoteText(const CheckContext& c, RightNote note) {
    switch (note) {
    case RightNote::MoreDigits:
        if (c.parsed.exponent || ResultScientific(c.e)) {
            return u"Значащих цифр больше пятнадцати, и все верны.";
        }
        return u"После запятой " +
               CountOf(ZerosAreDigits(c) ? c.parsed.fraction.size() : c.fraction.size(), u"цифра",
                       u"цифры", u"цифр") +
               u", и все верны; перевод оставляет " + Number(c.truth.cut.size()) + u".";
    case RightNote::Period:
        return u"Это точная запись: период в скобках.";
    case RightNote::LowerCase:
        return u"Цифры-буквы обычно пишут заглавными: A–F.";
    case RightNote::Zeros:
        return u"Нули в начале целой части и в конце дробной можно не писать.";
    case RightNote::Rounded:
        break;
    }
    return {};
}

} // namespace

AnswerVerdict RightWith(const CheckContext& c, std::vector<RightNote> notes) {
    if (c.parsed.lowerCase) {
        notes.push_back(RightNote::LowerCase);
    }
    // One zero before the comma is normal, so 0,5 gets no note while 00,5 does.
    const bool leadingZeros = c.parsed.integer.size() > std::max<std::size_t>(c.integer.size(), 1);
    // Zeros that are digits of the exact value are no extra zeros, nor are zeros before a
    // period.
    const bool trailingZeros = !c.parsed.hasPeriod &&
                               c.parsed.fraction.size() > c.fraction.size() &&
                               c.parsed.fraction != c.truth.cut && !ZerosAreDigits(c);
    if (leadingZeros || trailingZeros) {
        notes.push_back(RightNote::Zeros);
    }
    AnswerVerdict verdict;
    verdict.kind = VerdictKind::Right;
    verdict.notes = std::move(notes);
    verdict.lines.push_back(u"Верно.");
    for (const RightNote note : verdict.notes) {
        verdict.lines.push_back(NoteText(c, note));
    }
    return verdict;
}

// The answer does not say how far it was rounded, so both plausible counts of significant digits
// are tried, and the first that reproduces its value wins.
std::optional<AnswerVerdict> RoundedRight(const CheckContext& c) {
    const std::string digits = c.parsed.integer + c.parsed.fraction;
    const std::string significant = StripLeadingZeros(digits);
    const mpq_class answer = AnswerValue(c);
    const std::int64_t exponent = RoundToSignificantDigits(abs(c.e.value)).exponent;
    // Counted to the last digit written, or to the last that is not zero (1200 for 1234).
    const std::size_t counts[] = {
        significant.size() -
            (c.parsed.fraction.size() - std::min(c.parsed.fraction.size(), c.fraction.size())),
        StripTrailingZeros(significant).size()};
    for (const std::size_t count : counts) {
        if (count == 0) {
            continue;
        }
        // For 1234 and the answer 1200, a count of 4 gives 1234 and fails. A count of 2 gives
        // shift -2, and 12,34 plus a half, floored, is 12; scaled back it is 1200, a match.
        const std::int64_t shift = static_cast<std::int64_t>(count) - exponent;
        // Adding a half before the floor rounds halves up: 2,5 becomes 3.
        mpq_class scaled = abs(c.e.value) * SignedPower(kDecimalBase, shift) + mpq_class(1, 2);
        mpz_class rounded;
        mpz_fdiv_q(rounded.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
        if (mpq_class(rounded) * SignedPower(kDecimalBase, -shift) == answer) {
            AnswerVerdict verdict = RightWith(c, {RightNote::Rounded});
            verdict.roundedTo = static_cast<int>(count);
            // Relies on RightWith putting the verdict sentence first.
            verdict.lines.front() = u"Верно, но округлено до " + Number(count) + u" " +
                                    Text(Plural(count, u"цифры", u"цифр", u"цифр")) + u".";
            return verdict;
        }
    }
    return std::nullopt;
}

mpq_class AnswerValue(const CheckContext& c) {
    mpq_class value = ValueOf(c.parsed, c.e.newBase);
    // The power is always one of ten: 1,5E-5 is 3/2 times 10^-5.
    if (c.parsed.exponent) {
        value *= SignedPower(kDecimalBase, *c.parsed.exponent);
    }
    return value;
}

} // namespace radixel::check::detail
