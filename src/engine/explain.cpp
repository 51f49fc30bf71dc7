/*
 * Rebuilds a finished number conversion as a written, step-by-step explanation in Russian.
 * ExplainConversion comes first: from the exact rational value it fills an Explanation with the
 * place-value terms of the source digits, the exact expansion with its pre-period and period, and
 * either the divisions and multiplications or the decimal rounding. StepLines, StepsText,
 * ExactText and SummaryLine then only read that record and turn it into text. Numbers stay GMP
 * integers and fractions in lowest terms throughout, and long digit runs and step lists are kept
 * by their ends plus a full count, so the text stays short while the stated lengths remain exact.
 */
#include "engine/explain.h"

#include "engine/decimal.h"
#include "engine/exact.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace radixel {

namespace {

// The primes of the bases 2 to 16.
constexpr std::array<unsigned long, 6> kSmallPrimes = {2, 3, 5, 7, 11, 13};

// Decimal numbers longer than this are shown by their ends and their digit count.
constexpr std::size_t kMaxNumberShown = 64;
// A text is cut only when it is longer than kMaxNumberShown, so the two ends, 48 characters
// together, cannot overlap.
constexpr std::size_t kNumberEnds = 24;
// An exact decimal fraction is written out when it has at most this many characters,
// a common fraction when numerator and denominator have at most kMaxFractionPart digits.
constexpr std::size_t kMaxExactDecimal = 40;
// The whole part of a mixed number has to fit this limit too.
constexpr std::size_t kMaxFractionPart = 20;
// Significant digits of an approximate value, cut off and marked with "…".
constexpr int kApproxDigits = 15;
// With more zeros than this after the separator, an approximate value switches to the form with a
// power of ten.
constexpr std::size_t kMaxLeadingZeros = 10;

constexpr TextView kIndent = u"   ";
constexpr TextView kEllipsis = u"…";

// ---- Numbers as text ----------------------------------------------------------------------

Text Ascii(const std::string& ascii) {
    return FromAscii(ascii);
}

Text Number(std::uint64_t n) {
    return FromAscii(std::to_string(n));
}

std::string DigitsOf(const mpz_class& n, Base base) {
    std::string digits;
    AppendIntegerDigits(digits, n, base);
    return digits;
}

// Russian count forms: 1 цифра, 2 цифры, 5 цифр.
TextView Plural(unsigned long lastTwo, TextView one, TextView few, TextView many) {
    // The tens digit is tested before the last one, because 11 to 14 take the many form in spite
    // of their ending: 21 gives one, 22 gives few, 11 and 12 give many.
    const unsigned long last = lastTwo % 10;
    if (lastTwo / 10 % 10 == 1) {
        return many;
    }
    if (last == 1) {
        return one;
    }
    return (last >= 2 && last <= 4) ? few : many;
}

TextView Plural(const mpz_class& n, TextView one, TextView few, TextView many) {
    // The last two decimal digits settle the form, so a count of any size is reduced modulo 100
    // first.
    return Plural(mpz_fdiv_ui(n.get_mpz_t(), 100), one, few, many);
}

// "после 1 знака", "после 6 знаков", "из 4 знаков": the genitive after a preposition.
TextView SignsGenitive(const mpz_class& n) {
    // The singular serves 1, 21 and 101, but not 11 or 111; here 2 to 4 take the same form as 5.
    const unsigned long lastTwo = mpz_fdiv_ui(n.get_mpz_t(), 100);
    return (lastTwo % 10 == 1 && lastTwo != 11) ? TextView(u"знака") : TextView(u"знаков");
}

// A count too long to read is given by its leading digits and its order of magnitude.
Text CountText(const mpz_class& n) {
    const std::string digits = n.get_str();
    if (digits.size() <= 18) {
        return Ascii(digits);
    }
    // The leading digits are cut off, not rounded: the 19-digit 1278567890123456789 becomes
    // "≈1,27·10^18". The comma is fixed here and does not follow the user's separator.
    return u"≈" + Ascii(digits.substr(0, 1)) + u"," + Ascii(digits.substr(1, 2)) + u"·10^" +
           Number(digits.size() - 1);
}

Text Digits(const std::string& digits, TextView one, TextView few, TextView many) {
    return Number(digits.size()) + u" " + Text(Plural(digits.size() % 100, one, few, many));
}

// Decimal digits, shortened when they are too many to read.
Text ShortDigits(const std::string& digits) {
    if (digits.size() <= kMaxNumberShown) {
        return Ascii(digits);
    }
    return Ascii(digits.substr(0, kNumberEnds)) + Text(kEllipsis) +
           Ascii(digits.substr(digits.size() - kNumberEnds)) + u" (" +
           Digits(digits, u"цифра", u"цифры", u"цифр") + u")";
}

// The first digits of 0 < part/den < 1, cut off after kApproxDigits significant digits.
Text ApproximateFraction(const mpz_class& whole, const mpz_class& part, const mpz_class& den,
                         char16_t separator) {
    // With a whole part the digits are counted from the separator, so zeros at the front of the
    // fraction use up some of the 15. The integer quotient has lost those zeros and they must be
    // put back: for 1 1/30 the quotient is 33333333333333, 14 digits, and one zero goes in front.
    // Since part < den, the quotient has at most 15 digits and the padding length cannot go below
    // zero.
    if (whole != 0) {
        const mpz_class digits = part * Power(10, kApproxDigits) / den;
        std::string text = digits.get_str();
        text.insert(0, kApproxDigits - text.size(), '0');
        return u"≈" + ShortDigits(whole.get_str()) + separator + Ascii(text) + Text(kEllipsis);
    }
    // zeros: the count of zeros right after the separator.
    const auto partSize = static_cast<long>(mpz_sizeinbase(part.get_mpz_t(), 10));
    const auto denSize = static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 10));
    // Only an estimate: digit counts do not say which leading digits are larger, and
    // mpz_sizeinbase may be one too high in base 10. The two loops correct it in either direction.
    // For 1/30 the sizes 1 and 2 give 0; as 1 * 10 < 30, the first loop raises it to 1, and 1 *
    // 100 >= 30 stops it there.
    auto zeros = static_cast<unsigned long>(std::max(0L, denSize - partSize - 1));
    while (part * Power(10, zeros + 1) < den) {
        ++zeros;
    }
    while (zeros > 0 && part * Power(10, zeros) >= den) {
        --zeros;
    }
    // With zeros settled, part * 10^(zeros + 1) has reached den while part * 10^zeros has not, so
    // this quotient has exactly kApproxDigits digits and starts with a non-zero one. For 1/30 it
    // is 10^16 / 30 = 333333333333333.
    const std::string digits = mpz_class(part * Power(10, zeros + kApproxDigits) / den).get_str();
    if (zeros <= kMaxLeadingZeros) {
        return u"≈0" + Text(1, separator) + Ascii(std::string(zeros, '0') + digits) +
               Text(kEllipsis);
    }
    // The first significant digit stands at place zeros + 1 after the separator, which is why the
    // exponent is one more than the count of zeros.
    return u"≈" + Ascii(digits.substr(0, 1)) + separator + Ascii(digits.substr(1)) +
           Text(kEllipsis) + u"·10^-" + Number(zeros + 1);
}

// A non-negative value in decimal: an integer, an exact decimal fraction when it is short, a
// common fraction ("2/3", "1 1/3") when that is short, otherwise its first digits.
Text DecimalText(const mpq_class& value, char16_t separator) {
    // The sign is taken off before the divisions below, so whole and part are never negative
    // there.
    if (sgn(value) < 0) {
        return u"-" + DecimalText(-value, separator);
    }
    const mpz_class& num = value.get_num();
    const mpz_class& den = value.get_den();
    // This test and the search for factors 2 and 5 rely on the fraction being in lowest terms; 6/3
    // left uncancelled would not be seen as an integer.
    if (den == 1) {
        return ShortDigits(num.get_str());
    }
    const mpz_class whole = num / den;
    const mpz_class part = num - whole * den;
    const std::string wholeDigits = whole.get_str();
    // A very long whole part is shortened by itself and the fraction is added as a separate term.
    // The recursive call has a whole part of 0, so it cannot come back to this branch. The pair
    // part/den needs no cancelling, because subtracting a multiple of den from the numerator
    // brings in no common factor.
    if (wholeDigits.size() > kMaxNumberShown) {
        return ShortDigits(wholeDigits) + u" + " + DecimalText(mpq_class(part, den), separator);
    }

    // A fraction in lowest terms ends in decimal exactly when its denominator has no primes but 2
    // and 5, and the larger of the two exponents is the number of places. mpz_remove strips a
    // prime and returns its exponent. For 41/40, 40 = 2^3 * 5 gives 3 places.
    mpz_class rest = den;
    const auto twos = mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(2).get_mpz_t());
    const auto fives = mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(5).get_mpz_t());
    const auto places = std::max(twos, fives);
    if (rest == 1 && wholeDigits.size() + places <= kMaxExactDecimal) {
        // The division is exact, but leading zeros are lost in the integer: for 41/40 it is 1 *
        // 1000 / 40 = 25, padded to "025", and the text reads 1.025 with a point as separator.
        std::string fraction = mpz_class(part * Power(10, places) / den).get_str();
        fraction.insert(0, places - fraction.size(), '0');
        return Ascii(wholeDigits) + separator + Ascii(fraction);
    }
    const std::string partDigits = part.get_str();
    const std::string denDigits = den.get_str();
    if (partDigits.size() <= kMaxFractionPart && denDigits.size() <= kMaxFractionPart &&
        wholeDigits.size() <= kMaxFractionPart) {
        return (whole == 0 ? Text() : Ascii(wholeDigits) + u" ") + Ascii(partDigits) + u"/" +
               Ascii(denDigits);
    }
    return ApproximateFraction(whole, part, den, separator);
}

Text PowerText(unsigned base, std::int64_t exponent) {
    return Number(base) + u"^" + IntToStr(exponent);
}

Text DigitName(int digit) {
    const Text symbol(1, static_cast<char16_t>(DigitChar(digit)));
    // From ten up both the value and the symbol are given, as in "11 (B)", so the remainder in a
    // division can be matched with the digit it becomes.
    return digit < 10 ? symbol : Number(static_cast<std::uint64_t>(digit)) + u" (" + symbol + u")";
}

// The number as typed, shortened when it is too long to read.
Text ShortNumberText(const Text& number) {
    if (number.size() <= kMaxNumberShown) {
        return number;
    }
    // The count in brackets covers the characters as typed, so a sign or a separator is included,
    // unlike in ShortDigits.
    return number.substr(0, kNumberEnds) + Text(kEllipsis) +
           number.substr(number.size() - kNumberEnds) + u" (" + Number(number.size()) + u" " +
           Text(Plural(number.size() % 100, u"знак", u"знака", u"знаков")) + u")";
}

// ---- Period and pre-period ------------------------------------------------------------------

unsigned long Multiplicity(unsigned long n, unsigned long p) {
    // n must not be 0: zero is divisible by p every time and the loop would not end.
    unsigned long count = 0;
    while (n % p == 0) {
        n /= p;
        ++count;
    }
    return count;
}

// The order of base modulo p^e for a small prime p that does not divide base, by lifting the
// order modulo p: each further power of p beyond the first that divides base^t - 1 multiplies
// the order by p (with the usual care for p = 2).
mpz_class OrderModPrimePower(Base base, unsigned long p, unsigned long e) {
    // Here known is the exponent of p in base^order - 1. Up to that exponent the order stays as it
    // is, and each further power multiplies it by p. In base 10 with p = 3, 10 - 1 = 9 gives known
    // = 2, so the order is 1 modulo 3 and 9 but 3 modulo 27, and 1/27 = 0.(037) has a period of 3.
    const auto lifted = [](unsigned long order, unsigned long prime, unsigned long exponent,
                           unsigned long known) -> mpz_class {
        return mpz_class(order) * Power(prime, exponent > known ? exponent - known : 0);
    };
    if (p == 2) {
        // An odd base is 1 modulo 2, so its order is 1 without any lifting.
        if (e == 1) {
            return 1;
        }
        // The lifting rule for 2 starts from a power that is 1 modulo 4. A base such as 5 is so
        // already: 5 - 1 = 4 gives known = 2, and modulo 8 the order is 2, as 25 = 3 * 8 + 1.
        if (base % 4 == 1) {
            return lifted(1, 2, e, Multiplicity(base - 1UL, 2));
        }
        // A base that is 3 modulo 4 reaches 1 modulo 4 only when squared, so lifting starts from
        // order 2. For base 7, 49 - 1 = 48 holds 2^4: the order is 2 up to modulo 16 and 4 modulo
        // 32.
        return lifted(2, 2, e, Multiplicity(static_cast<unsigned long>(base) * base - 1, 2));
    }
    unsigned long order = 1;
    // The powers of base return to 1 only because p does not divide base. Otherwise x would become
    // 0 and the loop would never end, so callers must skip the primes of the base.
    for (unsigned long x = base % p; x != 1; x = x * base % p) {
        ++order;
    }
    mpz_class power = Power(base, order) - 1;
    // Only the returned exponent matters here. It is at least 1, since base^order is 1 modulo p.
    const auto s = mpz_remove(power.get_mpz_t(), power.get_mpz_t(), mpz_class(p).get_mpz_t());
    return lifted(order, p, e, s);
}

// ---- Expansion ------------------------------------------------------------------------------

// The next count digits of remainder/den in the base; remainder becomes what is left.
std::string NextDigits(mpz_class& remainder, const mpz_class& den, Base base, std::uint64_t count) {
    std::string digits;
    digits.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        digits.push_back(DigitChar(NextFractionDigit(remainder, den, base)));
    }
    return digits;
}

DigitRun RunOf(std::string digits) {
    DigitRun run;
    // The length is the full count even when only the ends are stored; the writers take their
    // counts from it.
    run.length = static_cast<unsigned long>(digits.size());
    // A short run lies wholly in head and its tail stays empty. RunText relies on that when it
    // looks for the last digits.
    if (digits.size() <= kMaxExpansionShown) {
        run.head = std::move(digits);
    } else {
        run.head = digits.substr(0, kRunEnds);
        run.tail = digits.substr(digits.size() - kRunEnds);
    }
    return run;
}

Expansion ExpandValue(const mpq_class& value, Base base) {
    Expansion expansion;
    expansion.negative = sgn(value) < 0;
    // Digits are worked out from the magnitude and the sign is kept apart, because the truncating
    // division would give a negative remainder for a negative value.
    const mpz_class magnitude = abs(value.get_num());
    const mpz_class& den = value.get_den();
    mpz_class whole;
    mpz_class remainder;
    mpz_tdiv_qr(whole.get_mpz_t(), remainder.get_mpz_t(), magnitude.get_mpz_t(), den.get_mpz_t());
    expansion.integer = RunOf(DigitsOf(whole, base));
    // For an integer the fraction runs stay as constructed, and readers look at hasFraction before
    // using them.
    if (remainder == 0) {
        return expansion;
    }
    expansion.hasFraction = true;

    const std::uint64_t pre = PrePeriodLength(den, base);
    if (pre <= kMaxExpansionShown) {
        // NextDigits moves remainder past the digits it returns, so after either branch it must
        // stand at the first digit of the period. The period digits below are read from there.
        expansion.prePeriod = RunOf(NextDigits(remainder, den, base, pre));
    } else {
        // Only the ends are shown: jump to the last digits with a modular power.
        expansion.prePeriod.length = static_cast<unsigned long>(pre);
        // Works on a copy: the two jumps below start from the original remainder.
        mpz_class start = remainder;
        expansion.prePeriod.head = NextDigits(start, den, base, kRunEnds);
        mpz_class jump;
        const mpz_class b = base;
        // What long division leaves after k digits is remainder * base^k modulo den, so digits in
        // the middle can be skipped. For 1/7 in base 10 the steps leave 3, then 2, and 100 modulo
        // 7 is 2 at once. The subtraction needs pre >= kRunEnds, which holds as long as kRunEnds
        // is not above kMaxExpansionShown.
        mpz_powm_ui(jump.get_mpz_t(), b.get_mpz_t(), pre - kRunEnds, den.get_mpz_t());
        start = remainder * jump % den;
        expansion.prePeriod.tail = NextDigits(start, den, base, kRunEnds);
        // The second jump passes the whole pre-period and puts remainder where the short branch
        // would have left it.
        mpz_powm_ui(jump.get_mpz_t(), b.get_mpz_t(), pre, den.get_mpz_t());
        remainder = remainder * jump % den;
    }

    const std::optional<mpz_class> period = PeriodLength(den, base);
    expansion.periodLengthKnown = period.has_value();
    // An unknown length is stored as 0, the same as for a fraction that ends, so periodLengthKnown
    // has to be checked before a 0 is taken to mean "no period".
    expansion.period.length = period.value_or(0);
    if (period && *period <= kMaxPeriodShown) {
        // A fraction that ends has period length 0 and gets an empty head here. A longer or
        // unknown period keeps only its first kRunEnds digits and no tail.
        expansion.period.head = NextDigits(remainder, den, base, period->get_ui());
    } else {
        expansion.period.head = NextDigits(remainder, den, base, kRunEnds);
    }
    return expansion;
}

// ---- Steps ----------------------------------------------------------------------------------

// The indices a list of total steps shows: all of a short list, the ends of a long one.
std::vector<std::size_t> ShownIndices(std::size_t total) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < total; ++i) {
        if (total <= kMaxStepsShown || i < kStepEnds || i >= total - kStepEnds) {
            indices.push_back(i);
        } else {
            // Jumps over the middle at its first index; the loop's increment then lands on total -
            // kStepEnds. If kStepEnds were 3, a total of 100 would give 0, 1, 2, then 97, 98, 99.
            // The work therefore does not grow with the length of a long list.
            i = total - kStepEnds - 1;
        }
    }
    return indices;
}

// The terms of one run of digits; the first digit's place is firstPlace, each next one lower.
StepList<PlaceTerm> TermsOf(TextView digits, std::int64_t firstPlace) {
    StepList<PlaceTerm> terms;
    terms.total = digits.size();
    for (const std::size_t i : ShownIndices(digits.size())) {
        // The place falls by one with each index: for "1F" with firstPlace 1 the places are 1 and
        // 0, and a fraction starting at -1 goes on with -2. A character whose DigitValue is
        // negative counts as 0.
        const char16_t c = digits[i];
        terms.shown.push_back({i, static_cast<char>(c), std::max(DigitValue(c), 0),
                               firstPlace - static_cast<std::int64_t>(i)});
    }
    return terms;
}

// count has to be the number of digits of whole in the base, and 0 for whole = 0; only then is the
// last quotient 0. The remainders come out lowest digit first.
StepList<DivisionStep> DivisionsOf(const mpz_class& whole, Base base, std::size_t count) {
    StepList<DivisionStep> divisions;
    divisions.total = count;
    mpz_class dividend = whole;
    std::size_t next = 0;
    for (const std::size_t i : ShownIndices(count)) {
        // After skipped steps the dividend is no longer the previous quotient. One division by
        // base^i gives the same number as i single divisions: 1000 / 2^3 = 125, just as 1000, 500,
        // 250, 125.
        if (i != next) {
            dividend = whole / Power(base, i);
        }
        mpz_class quotient;
        mpz_class remainder;
        mpz_tdiv_qr_ui(quotient.get_mpz_t(), remainder.get_mpz_t(), dividend.get_mpz_t(), base);
        divisions.shown.push_back({i, dividend, quotient, static_cast<int>(remainder.get_ui())});
        dividend = quotient;
        next = i + 1;
    }
    return divisions;
}

// The writer's own fraction loop, each of its steps kept.
void MultiplyFraction(Explanation& explanation, mpz_class remainder, const mpz_class& den) {
    const Base base = explanation.newBase;
    FractionDigitLoop loop(std::move(remainder), den, base);
    while (!loop.Done()) {
        // The fraction must be taken before loop.Next(), which replaces the remainder. Remainder
        // and den may share factors after a few steps, so each fraction is reduced before
        // DecimalText examines its denominator.
        MultiplicationStep step{mpq_class(loop.Remainder(), den), 0, 0};
        step.fraction.canonicalize();
        step.digit = loop.Next();
        // The product is read off the loop, digit and what is left, not worked out again.
        step.product = mpq_class(loop.Remainder(), den);
        step.product.canonicalize();
        // The remainder is now the one after the step, so adding the digit restores the product.
        // For 5/8 in base 2 the digit is 1 and 2/8 is left, which gives 1/4 + 1 = 1 1/4.
        step.product += step.digit;
        explanation.multiplications.push_back(std::move(step));
    }
    explanation.fractionLeft = mpq_class(loop.Remainder(), den);
    explanation.fractionLeft.canonicalize();
    explanation.stop = loop.Stop();
    // When nothing is left the digits are complete, so accuracy and error bound are not touched.
    if (explanation.stop == FractionStop::NothingLeft) {
        return;
    }
    const int written = loop.Written();
    explanation.accuracy = Accuracy::CutOff;
    explanation.shownFractionDigits = written;
    // Digits are cut off, not rounded, so the error stays below one unit of the last written
    // place, base^-written. If no digit was written, the bound is 1.
    explanation.errorBound = mpq_class(1, Power(base, static_cast<unsigned long>(written)));
}

void WriteDecimal(Explanation& explanation) {
    // Zero has no significant digits to round, so the rounding stays unset. AddDecimalWriting
    // returns early for zero for the same reason.
    if (sgn(explanation.value) == 0) {
        return;
    }
    explanation.rounding = RoundToSignificantDigits(abs(explanation.value));
    if (!explanation.rounding.exact) {
        explanation.accuracy = Accuracy::Rounded;
        // Half a unit of the last kept digit. The exponent is the place just above the first
        // significant digit: for a number such as 1234.5 it is 4, so with 15 digits the unit is
        // 10^-11.
        explanation.errorBound =
            mpq_class(1, 2) * SignedPower(10, explanation.rounding.exponent - kDecimalDigits);
    }
}

// ---- Text -----------------------------------------------------------------------------------

class Lines {
public:
    void Add(Text line) { lines_.push_back(std::move(line)); }
    void Step(const Text& line) { lines_.push_back(Text(kIndent) + line); }
    void Gap(std::size_t count, TextView one, TextView few, TextView many) {
        Step(u"… ещё " + Number(count) + u" " + Text(Plural(count % 100, one, few, many)) + u" …");
    }
    // Moves the collected lines out, so it is called once, after the last line has been added.
    std::vector<Text> Take() { return std::move(lines_); }

private:
    std::vector<Text> lines_;
};

// A gap line wherever a summarised list skips steps.
template <typename Step, typename Write>
void AddSteps(Lines& lines, const StepList<Step>& steps, TextView one, TextView few, TextView many,
              Write write) {
    // next is the index that would follow without a gap, so the difference is the number of steps
    // left out: 97 after 2 reports 94. Indices must rise, or the subtraction would wrap around.
    std::size_t next = 0;
    for (const Step& step : steps.shown) {
        if (step.index != next) {
            lines.Gap(step.index - next, one, few, many);
        }
        write(step);
        next = step.index + 1;
    }
}

Text RunText(const DigitRun& run, std::size_t limit) {
    if (run.Complete() && run.head.size() <= limit) {
        return Ascii(run.head);
    }
    // A run can be complete and still too long for this limit. Its tail is empty then, and the
    // closing digits come from the end of head.
    const std::string& last = run.tail.empty() ? run.head : run.tail;
    // Each end gets at most half the limit, so the digits shown stay within it.
    const std::size_t ends = std::min(kRunEnds, limit / 2);
    return Ascii(run.head.substr(0, ends)) + Text(kEllipsis) +
           Ascii(last.substr(last.size() - std::min(ends, last.size())));
}

Text PeriodText(const Expansion& expansion, std::size_t limit) {
    const DigitRun& period = expansion.period;
    if (expansion.periodLengthKnown && period.Complete() && period.head.size() <= limit) {
        return u"(" + Ascii(period.head) + u")";
    }
    // A shortened period shows only its beginning, because ExpandValue stores no tail for it.
    return u"(" + Ascii(period.head.substr(0, std::min(kRunEnds, limit / 2))) + Text(kEllipsis) +
           u")";
}

char16_t SeparatorOf(const Explanation& explanation) {
    // The user's separator belongs to decimal numbers; results in other bases use the fixed one.
    return explanation.newBase == kDecimalBase ? explanation.decimalSeparator : kSeparator;
}

Text ExpansionText(const Explanation& explanation, std::size_t integerLimit,
                   std::size_t periodLimit) {
    const Expansion& expansion = explanation.exact;
    Text text = expansion.negative ? u"-" : u"";
    text += RunText(expansion.integer, integerLimit);
    if (!expansion.hasFraction) {
        return text;
    }
    text += SeparatorOf(explanation);
    // The pre-period shares the limit of the integer part. It is empty when the period starts
    // right after the separator.
    if (expansion.prePeriod.length != 0) {
        text += RunText(expansion.prePeriod, integerLimit);
    }
    if (expansion.period.length != 0 || !expansion.periodLengthKnown) {
        text += PeriodText(expansion, periodLimit);
    }
    return text;
}

Text PeriodLengthText(const Expansion& expansion) {
    if (!expansion.periodLengthKnown) {
        // An unknown length means that PeriodLength tried the powers of the base beyond
        // kMaxExpansionShown without coming back to 1, so a lower bound is all that can be stated.
        return u"длиннее " + Number(kMaxExpansionShown) + u" знаков";
    }
    return u"из " + CountText(expansion.period.length) + u" " +
           Text(SignsGenitive(expansion.period.length));
}

bool Periodic(const Expansion& expansion) {
    return expansion.hasFraction && (expansion.period.length != 0 || !expansion.periodLengthKnown);
}

void AddReading(Lines& lines, const Explanation& explanation, int section) {
    const char16_t separator = explanation.decimalSeparator;
    // A decimal source has no weights to add up, and ExplainConversion records no terms for it.
    if (explanation.oldBase == kDecimalBase) {
        lines.Add(Number(static_cast<std::uint64_t>(section)) +
                  u". Число записано в десятичной системе, его значение " +
                  DecimalText(explanation.value, separator) + u".");
        return;
    }
    const Base base = explanation.oldBase;
    lines.Add(Number(static_cast<std::uint64_t>(section)) +
              u". Переводим число в десятичную систему: каждую цифру умножаем на её разрядный "
              u"вес (основание " +
              Number(base) + u" в степени номера разряда) и складываем.");
    const auto writeTerm = [&](const PlaceTerm& term) {
        // The weight is an exact fraction, so negative places need no special case: F at place -1
        // in base 16 gives 15/16, written as 0.9375 with a point.
        const mpq_class weight = SignedPower(base, term.place);
        Text digit(1, static_cast<char16_t>(term.digitChar));
        if (term.digit >= 10) {
            digit += u"(" + Number(static_cast<std::uint64_t>(term.digit)) + u")";
        }
        lines.Step(digit + u" · " + PowerText(base, term.place) + u" = " +
                   DecimalText(weight * term.digit, separator));
    };
    // The sums are taken from the stored value, not added up from the listed terms, because a long
    // list holds only its ends. Both sums are magnitudes; the sign returns in the last line of the
    // section.
    const mpz_class whole = abs(explanation.value.get_num()) / explanation.value.get_den();
    // There are no integer terms when nothing stands before the separator, as in ".5".
    if (explanation.integerTerms.total == 0) {
        lines.Step(u"Целой части нет, она равна 0.");
    } else {
        lines.Step(u"Целая часть:");
        AddSteps(lines, explanation.integerTerms, u"разряд", u"разряда", u"разрядов", writeTerm);
        lines.Step(u"Сумма: " + DecimalText(mpq_class(whole), separator));
    }
    if (explanation.fractionTerms.total != 0) {
        lines.Step(u"Дробная часть:");
        AddSteps(lines, explanation.fractionTerms, u"разряд", u"разряда", u"разрядов", writeTerm);
        lines.Step(u"Сумма: " + DecimalText(abs(explanation.value) - whole, separator));
    }
    lines.Step(u"Значение числа: " + DecimalText(explanation.value, separator));
}

void AddDivisions(Lines& lines, const Explanation& explanation, const mpz_class& whole,
                  int section) {
    const Base base = explanation.newBase;
    const Text number = Number(static_cast<std::uint64_t>(section));
    if (whole == 0) {
        lines.Add(number + u". Целая часть равна 0, в новой системе она тоже 0.");
        return;
    }
    lines.Add(number + u". Целая часть " + ShortDigits(whole.get_str()) + u": делим на основание " +
              Number(base) + u", пока частное не станет равным 0. Остатки — цифры целой части.");
    AddSteps(lines, explanation.divisions, u"деление", u"деления", u"делений",
             [&](const DivisionStep& step) {
                 lines.Step(ShortDigits(step.dividend.get_str()) + u" : " + Number(base) + u" = " +
                            ShortDigits(step.quotient.get_str()) + u", остаток " +
                            DigitName(step.remainder));
             });
    // The run is already in reading order, the reverse of the divisions above it. For 13 in base 2
    // the remainders are 1, 0, 1, 1 and the digits read 1101.
    lines.Step(u"Остатки читаем от последнего к первому: " +
               RunText(explanation.integerDigits, kMaxExpansionShown));
}

void AddMultiplications(Lines& lines, const Explanation& explanation, const mpq_class& fraction,
                        int section) {
    const Base base = explanation.newBase;
    const char16_t separator = explanation.decimalSeparator;
    lines.Add(Number(static_cast<std::uint64_t>(section)) + u". Дробная часть " +
              DecimalText(fraction, separator) + u": умножаем дробную часть на основание " +
              Number(base) +
              u". Целая часть произведения — очередная цифра после запятой, дробная часть идёт "
              u"в следующий шаг.");
    // Multiplications are recorded without gaps, so the digits gathered here are all the digits
    // written after the separator.
    std::string digits;
    for (const MultiplicationStep& step : explanation.multiplications) {
        lines.Step(DecimalText(step.fraction, separator) + u" · " + Number(base) + u" = " +
                   DecimalText(step.product, separator) + u" → цифра " + DigitName(step.digit));
        digits.push_back(DigitChar(step.digit));
    }
    switch (explanation.stop) {
    case FractionStop::NothingLeft:
        lines.Step(u"Дробная часть стала равна 0: перевод закончен.");
        break;
    case FractionStop::Threshold:
        // The threshold can be met before the first step. No digit has been written then, and the
        // wording speaks of the fraction itself, not of what remained.
        lines.Step((digits.empty() ? u"Дробная часть " : u"Осталась дробная часть ") +
                   DecimalText(explanation.fractionLeft, separator) +
                   u", это не больше 10^-8: дальше цифры не пишем.");
        break;
    case FractionStop::DigitLimit:
        lines.Step(u"Записано " + Number(kMaxFractionDigits) +
                   u" знаков после запятой: дальше цифры не пишем (отбрасываем, а не "
                   u"округляем).");
        break;
    }
    if (!digits.empty()) {
        lines.Step(u"Цифры после запятой по порядку: " + Ascii(digits));
    }
}

void AddDecimalWriting(Lines& lines, const Explanation& explanation, int section) {
    lines.Add(Number(static_cast<std::uint64_t>(section)) + u". Десятичная запись значения: " +
              ExactText(explanation) + u".");
    const DecimalRounding& rounding = explanation.rounding;
    if (sgn(explanation.value) == 0) {
        return;
    }
    if (rounding.exact) {
        lines.Step(u"Значащих цифр не больше " + Number(kDecimalDigits) +
                   u", все они идут в результат.");
    } else {
        // leading holds the digits before rounding and digits those after it. The deciding digit
        // between them shows the reader why they do or do not differ.
        const Text next(1, static_cast<char16_t>(rounding.deciding));
        lines.Step(u"В результат идут " + Number(kDecimalDigits) + u" значащих цифр: " +
                   Ascii(rounding.leading) + u"; 16-я цифра " + next +
                   (rounding.roundedUp ? u" ≥ 5, поэтому 15-ю цифру увеличиваем на 1: "
                                       : u" < 5, поэтому её и все следующие цифры отбрасываем: ") +
                   Ascii(rounding.digits) + u".");
    }
    // This section is written only for base 10, where E is not a digit, so finding one means the
    // result has an exponent.
    const std::size_t e = explanation.result.find(u'E');
    if (e != Text::npos) {
        lines.Step(u"Число очень большое или очень маленькое, поэтому пишем его в "
                   u"экспоненциальной форме: " +
                   explanation.result.substr(0, e) + u" · 10^" + explanation.result.substr(e + 1) +
                   u" = " + explanation.result + u".");
    }
}

void AddExactness(Lines& lines, const Explanation& explanation) {
    const Expansion& expansion = explanation.exact;
    lines.Add(u"Точная запись: " + ExactText(explanation));
    if (Periodic(expansion)) {
        const mpz_class& pre = expansion.prePeriod.length;
        Text line = u"Дробь периодическая: период " + PeriodText(expansion, kMaxPeriodShown) +
                    u" " + PeriodLengthText(expansion);
        // The sentence differs because a pre-period of length 0 has no count worth giving.
        if (pre == 0) {
            line += u", он начинается сразу после запятой.";
        } else {
            line += u", до периода " + CountText(pre) + u" " +
                    Text(Plural(pre, u"знак", u"знака", u"знаков")) + u" после запятой.";
        }
        lines.Step(line);
    } else if (expansion.hasFraction) {
        lines.Step(u"Дробь конечная: " + CountText(expansion.prePeriod.length) + u" " +
                   Text(Plural(expansion.prePeriod.length, u"знак", u"знака", u"знаков")) +
                   u" после запятой.");
    }
    const char16_t separator = explanation.decimalSeparator;
    switch (explanation.accuracy) {
    case Accuracy::Exact:
        lines.Add(u"Результат точный.");
        break;
    case Accuracy::CutOff: {
        const int k = explanation.shownFractionDigits;
        // Cutting digits off brings the value nearer to zero. A negative result is therefore
        // smaller only in magnitude, and the sentence has to say so.
        Text line = u"Результат обрезан после " + Number(static_cast<std::uint64_t>(k)) + u" " +
                    Text(SignsGenitive(k)) +
                    (explanation.exact.negative ? u" дробной части: по модулю он меньше"
                                                : u" дробной части: он меньше") +
                    u" точного значения, и разница меньше единицы последнего знака, " +
                    PowerText(explanation.newBase, -k) + u" = " +
                    DecimalText(explanation.errorBound, separator) + u".";
        // At a threshold stop the fraction left is at most 10^-8 of the last place's unit, so the
        // true difference is that much smaller than the general bound.
        if (explanation.stop == FractionStop::Threshold) {
            line += u" Более того, разница не больше 10^-8 · " +
                    PowerText(explanation.newBase, -k) + u".";
        }
        lines.Add(line);
        break;
    }
    case Accuracy::Rounded:
        lines.Add(u"Результат округлён до " + Number(kDecimalDigits) +
                  u" значащих цифр: разница с точным значением не больше половины единицы "
                  u"15-й значащей цифры, 0" +
                  Text(1, separator) + u"5 · 10^" +
                  IntToStr(explanation.rounding.exponent - kDecimalDigits) + u".");
        break;
    }
}

} // namespace

// The denominator must be in lowest terms. If base holds p^m and the denominator p^k, clearing p
// takes k / m digits rounded up, and the slowest prime decides. For 1/48 in base 12, 2^4 against
// 2^2 needs 2 digits and 3 against 3 needs 1, so the result is 2: 1/48 = 3/144, written 0.03.
std::uint64_t PrePeriodLength(const mpz_class& denominator, Base base) {
    std::uint64_t longest = 0;
    for (const unsigned long p : kSmallPrimes) {
        const unsigned long inBase = Multiplicity(base, p);
        if (inBase == 0) {
            continue;
        }
        mpz_class rest;
        const auto inDenominator =
            mpz_remove(rest.get_mpz_t(), denominator.get_mpz_t(), mpz_class(p).get_mpz_t());
        longest = std::max<std::uint64_t>(longest, (inDenominator + inBase - 1) / inBase);
    }
    return longest;
}

std::optional<mpz_class> PeriodLength(const mpz_class& denominator, Base base) {
    // Primes shared with the base affect only the pre-period. Once they are removed, a rest of 1
    // means the expansion ends, which is reported as length 0.
    mpz_class rest = denominator;
    for (const unsigned long p : kSmallPrimes) {
        if (base % p == 0) {
            mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(p).get_mpz_t());
        }
    }
    if (rest == 1) {
        return mpz_class(0);
    }
    // The period is the order of base modulo rest, and that is the least common multiple of the
    // orders modulo its prime powers. For 1/297 in base 10, 27 gives 3 and 11 gives 2, so the
    // period is 6 digits: 0.(003367).
    mpz_class length = 1;
    for (const unsigned long p : kSmallPrimes) {
        if (base % p == 0) {
            continue;
        }
        const auto e = mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(p).get_mpz_t());
        if (e != 0) {
            mpz_lcm(length.get_mpz_t(), length.get_mpz_t(),
                    OrderModPrimePower(base, p, e).get_mpz_t());
        }
    }
    if (rest == 1) {
        return length;
    }
    // A factor no base has: count the powers of base until one is 1 modulo it.
    mpz_class power = base % rest;
    // order is the exponent of power at every step, so it starts at 1 together with base^1. The
    // limit keeps a large remaining factor from making the search endless.
    std::size_t order = 1;
    while (power != 1 && order <= kMaxExpansionShown) {
        power = power * base % rest;
        ++order;
    }
    if (power != 1) {
        // The orders already combined are dropped here: without the last factor's order they would
        // give too small a length.
        return std::nullopt;
    }
    mpz_lcm(length.get_mpz_t(), length.get_mpz_t(), mpz_class(order).get_mpz_t());
    return length;
}

// conversion must be the result for this same request: the digits come from the request, while
// value, bases and result come from the conversion.
Explanation ExplainConversion(const ConvertRequest& request, const Conversion& conversion) {
    Explanation explanation;
    explanation.number = AsciiUpper(request.number);
    explanation.oldBase = conversion.oldBase;
    explanation.newBase = conversion.newBase;
    explanation.decimalSeparator = request.decimalSeparator;
    explanation.value = conversion.value;
    explanation.result = conversion.result;

    if (explanation.oldBase != kDecimalBase) {
        const NumberParts parts = SplitNumber(explanation.number);
        explanation.integerTerms =
            TermsOf(parts.integer, static_cast<std::int64_t>(parts.integer.size()) - 1);
        explanation.fractionTerms = TermsOf(parts.fraction, -1);
    }

    // The expansion comes before the steps, because the division count and the integer digits
    // below are read from it.
    explanation.exact = ExpandValue(conversion.value, conversion.newBase);
    // A decimal result is explained by its rounding, so no divisions or multiplications are
    // recorded for it.
    if (explanation.newBase == kDecimalBase) {
        WriteDecimal(explanation);
        return explanation;
    }
    const mpz_class magnitude = abs(conversion.value.get_num());
    const mpz_class& den = conversion.value.get_den();
    const mpz_class whole = magnitude / den;
    const std::size_t integerDigits =
        whole == 0 ? 0 : static_cast<std::size_t>(explanation.exact.integer.length.get_ui());
    explanation.divisions = DivisionsOf(whole, explanation.newBase, integerDigits);
    explanation.integerDigits = explanation.exact.integer;
    const mpz_class remainder = magnitude - whole * den;
    if (remainder != 0) {
        MultiplyFraction(explanation, remainder, den);
    }
    return explanation;
}

std::vector<Text> StepLines(const Explanation& explanation) {
    Lines lines;
    lines.Add(u"Перевод числа " + ShortNumberText(explanation.number) +
              u" из системы счисления с основанием " + Number(explanation.oldBase) +
              u" в систему с основанием " + Number(explanation.newBase) + u".");
    if (sgn(explanation.value) < 0) {
        lines.Add(u"Число отрицательное: переводим его модуль и ставим перед ним минус.");
    }
    // Numbers are handed out as sections are added, so a skipped fraction section leaves no hole.
    int section = 1;
    AddReading(lines, explanation, section++);
    if (explanation.newBase == kDecimalBase) {
        AddDecimalWriting(lines, explanation, section++);
    } else {
        // The steps work with the magnitude, as those in ExplainConversion do; the minus sign is
        // announced once above.
        const mpq_class magnitude = abs(explanation.value);
        const mpz_class whole = magnitude.get_num() / magnitude.get_den();
        AddDivisions(lines, explanation, whole, section++);
        // For a newBase other than 10, hasFraction is true exactly when ExplainConversion ran
        // MultiplyFraction, so the stop reason read in that section has been set.
        if (explanation.exact.hasFraction) {
            AddMultiplications(lines, explanation, magnitude - whole, section++);
        }
    }
    lines.Add(u"Результат: " + explanation.result);
    AddExactness(lines, explanation);
    return lines.Take();
}

Text StepsText(const Explanation& explanation) {
    Text text;
    for (const Text& line : StepLines(explanation)) {
        text += line;
        // Each line gets a newline, the last one included.
        text += u'\n';
    }
    return text;
}

Text ExactText(const Explanation& explanation) {
    const Expansion& expansion = explanation.exact;
    Text text = ExpansionText(explanation, kMaxExpansionShown, kMaxPeriodShown);
    // A part is described in words only when its digits are shortened above, so a short exact
    // value is returned without notes.
    std::vector<Text> notes;
    if (!expansion.integer.Complete()) {
        notes.push_back(u"в целой части " + CountText(expansion.integer.length) + u" " +
                        Text(Plural(expansion.integer.length, u"цифра", u"цифры", u"цифр")));
    }
    if (!expansion.prePeriod.Complete()) {
        notes.push_back(u"до периода " + CountText(expansion.prePeriod.length) + u" " +
                        Text(Plural(expansion.prePeriod.length, u"цифра", u"цифры", u"цифр")));
    }
    if (Periodic(expansion) &&
        (!expansion.periodLengthKnown || expansion.period.length > kMaxPeriodShown)) {
        notes.push_back(u"период " + PeriodLengthText(expansion));
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // A dash opens the notes and commas join the later ones.
        text += (i == 0 ? u" — " : u", ") + notes[i];
    }
    return text;
}

Text SummaryLine(const Explanation& explanation) {
    const Expansion& expansion = explanation.exact;
    // The integer part is held to the shorter period limit here, which keeps the summary compact;
    // ExactText allows it more room.
    Text line = ExpansionText(explanation, kMaxPeriodShown, kMaxPeriodShown) + u" — ";
    switch (explanation.accuracy) {
    case Accuracy::Exact:
        line += u"точно";
        break;
    case Accuracy::CutOff:
        line += u"обрезано после " +
                Number(static_cast<std::uint64_t>(explanation.shownFractionDigits)) + u" " +
                Text(SignsGenitive(explanation.shownFractionDigits));
        break;
    case Accuracy::Rounded:
        line += u"округлено до " + Number(kDecimalDigits) + u" значащих цифр";
        break;
    }
    if (Periodic(expansion)) {
        // Within this limit head holds the whole period and can be printed as it is. Otherwise
        // only the length is given.
        if (expansion.periodLengthKnown && expansion.period.length <= kMaxPeriodShown) {
            line += u", период " + Ascii(expansion.period.head);
        } else {
            line += u", период " + PeriodLengthText(expansion);
        }
    }
    return line;
}

} // namespace radixel
