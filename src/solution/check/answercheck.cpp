#include "solution/check/answercheck.h"

#include "engine/decimal.h"
#include "engine/exact.h"
#include "solution/explanation/numbertext.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace radixel {

namespace {

// Digits of the expanded form's sum worked out for a term mark; a longer number gets none.
constexpr std::size_t kMaxTermsSummed = 64;
// Fraction digits compared beyond the answer's own, to tell a cut from a rounding.
constexpr std::size_t kDigitsBeyond = 7;

using Kind = sheet::StepMark::Kind;

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00A0';
}

TextView Trim(TextView text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string StripLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
}

std::string StripTrailingZeros(std::string_view digits) {
    const std::size_t last = digits.find_last_not_of('0');
    return last == std::string_view::npos ? std::string() : std::string(digits.substr(0, last + 1));
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

Text Digit(char c) {
    return Text(1, static_cast<char16_t>(c));
}

Text Ordinal(std::size_t index, TextView ending) {
    return Number(index + 1) + Text(ending);
}

// The answer read as a number of any base: its sign, digits and period as typed, upper-cased.
struct ParsedAnswer {
    bool negative = false;
    std::string integer;
    std::string fraction;
    std::string period;
    bool hasPeriod = false;
    bool lowerCase = false;
    // The first digit the target base does not have, and where it stands.
    std::optional<char> foreignDigit;
    DigitPlace foreignPlace;
    // Base 10: the power of ten after «E», as the Convert command writes large and small values.
    std::optional<std::int64_t> exponent;
};

// Digits of an exponent after «E»: as many as the decimal reader takes.
constexpr std::size_t kMaxExponentDigits = 7;

// "E5", "e-5", "E+15" to the end of the text: the exponent; nothing for any other text.
std::optional<std::int64_t> ExponentAt(TextView text) {
    if (text.empty() || (text.front() != u'E' && text.front() != u'e')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const bool negative = !text.empty() && text.front() == u'-';
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > kMaxExponentDigits) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// The character a code unit starts, a surrogate pair whole.
Text CharacterAt(TextView text, std::size_t i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
        return Text(text.substr(i, 2));
    }
    return Text(1, c);
}

std::variant<ParsedAnswer, Text> ParseAnswer(TextView text, Base base, char16_t decimalSeparator) {
    ParsedAnswer parsed;
    enum class Part { Integer, Fraction, Period, Closed } part = Part::Integer;
    std::size_t i = 0;
    if (text.front() == u'-') {
        parsed.negative = true;
        i = 1;
    }
    const Text misplacedBrackets =
        u"скобки стоят не там: период пишут в скобках в конце дробной части, как 0,0(0011)";
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsBlank(c)) {
            return Text(u"в ответе пробел внутри числа: цифры пишут подряд");
        }
        if (base == kDecimalBase && part != Part::Period && part != Part::Closed &&
            (!parsed.integer.empty() || !parsed.fraction.empty())) {
            if (const std::optional<std::int64_t> exponent = ExponentAt(text.substr(i))) {
                parsed.exponent = exponent;
                break;
            }
        }
        const int value = DigitValue(c);
        if (value >= 0) {
            if (part == Part::Closed) {
                return misplacedBrackets;
            }
            const char digit = DigitChar(value);
            parsed.lowerCase = parsed.lowerCase || (c >= u'a' && c <= u'f');
            std::string& digits = part == Part::Integer    ? parsed.integer
                                  : part == Part::Fraction ? parsed.fraction
                                                           : parsed.period;
            if (value >= base && !parsed.foreignDigit) {
                parsed.foreignDigit = digit;
                parsed.foreignPlace = {part != Part::Integer,
                                       part == Part::Integer
                                           ? digits.size()
                                           : parsed.fraction.size() +
                                                 (part == Part::Period ? parsed.period.size() : 0)};
            }
            digits.push_back(digit);
            continue;
        }
        if (c == u',' || c == u'.' || c == decimalSeparator) {
            if (part != Part::Integer) {
                return Text(u"в ответе две запятые, а целую часть от дробной отделяет одна");
            }
            part = Part::Fraction;
            continue;
        }
        if (c == u'(' && part == Part::Fraction) {
            part = Part::Period;
            parsed.hasPeriod = true;
            continue;
        }
        if (c == u')' && part == Part::Period && !parsed.period.empty()) {
            part = Part::Closed;
            continue;
        }
        if (c == u'(' || c == u')') {
            return misplacedBrackets;
        }
        return u"в ответе есть символ «" + CharacterAt(text, i) + u"», это не цифра";
    }
    if (part == Part::Period) {
        return misplacedBrackets;
    }
    if (parsed.integer.empty() && parsed.fraction.empty()) {
        return Text(u"в ответе нет ни одной цифры");
    }
    return parsed;
}

// The first digits of a fraction 0 <= f < 1 written in the base, exactly: floor(f * base^n).
std::string FractionDigits(const mpq_class& fraction, Base base, std::size_t count) {
    if (count == 0) {
        return {};
    }
    mpz_class scaled = fraction.get_num() * Power(base, static_cast<unsigned long>(count));
    mpz_fdiv_q(scaled.get_mpz_t(), scaled.get_mpz_t(), fraction.get_den_mpz_t());
    std::string digits = scaled == 0 ? std::string() : Upper(scaled.get_str(base));
    digits.insert(0, count - digits.size(), '0');
    return digits;
}

// The exact value's digits in the target base, as far as the answer needs them.
struct Truth {
    bool negative = false;
    std::string integer;  // without leading zeros; empty for 0
    std::string fraction; // the exact digits, as many as asked for
    std::string cut;      // the Convert command's fraction digits
};

Truth TruthOf(const Explanation& e, std::size_t fractionDigits) {
    Truth truth;
    truth.negative = sgn(e.value) < 0;
    truth.integer = e.integerPart == 0 ? std::string() : Upper(e.integerPart.get_str(e.newBase));
    truth.fraction = FractionDigits(e.fractionPart, e.newBase, fractionDigits);
    if (e.newBase != kDecimalBase) {
        const std::string result = ToUtf8(e.result);
        const std::size_t separator = result.find(',');
        if (separator != std::string::npos) {
            truth.cut = result.substr(separator + 1);
        }
    } else {
        // The decimal result is rounded to significant digits; as many exact digits stand for it.
        const std::string result = ToUtf8(e.result);
        const std::size_t separator = result.find_first_of(",.");
        if (separator != std::string::npos && result.find('E') == std::string::npos) {
            const std::size_t length = result.size() - separator - 1;
            truth.cut = truth.fraction.substr(0, std::min(length, truth.fraction.size()));
        }
    }
    return truth;
}

mpq_class ValueOf(const ParsedAnswer& parsed, Base base) {
    mpq_class value = ConvertToDec(parsed.integer + "," + parsed.fraction, base);
    if (parsed.hasPeriod) {
        const auto periodLength = static_cast<unsigned long>(parsed.period.size());
        const auto fractionLength = static_cast<unsigned long>(parsed.fraction.size());
        mpq_class period(ConvertToDec(parsed.period, base));
        period /= mpq_class((Power(base, periodLength) - 1) * Power(base, fractionLength));
        value += period;
    }
    value.canonicalize();
    return value;
}

// Which route the sheet takes, and so what a digit of the result is read off.
enum class Route { Ladder, BitGroups, Expanded, None };

Route RouteOf(const Explanation& e) {
    if (sheet::UsesBitGroups(e)) {
        return Route::BitGroups;
    }
    if (e.newBase != kDecimalBase) {
        return Route::Ladder;
    }
    return e.oldBase == kDecimalBase ? Route::None : Route::Expanded;
}

unsigned BitsOf(Base base) {
    unsigned bits = 0;
    while ((1U << bits) < base) {
        ++bits;
    }
    return bits;
}

// The expanded form's term that settles the digit of decimal place q: after it, the partial sums
// of the terms, from the top place down, agree with the value in every place from q up.
std::optional<std::size_t> SettlingTerm(const Explanation& e, std::int64_t q) {
    const NumberParts parts = SplitNumber(e.number);
    const std::size_t size = parts.integer.size() + parts.fraction.size();
    if (size == 0 || size > kMaxTermsSummed) {
        return std::nullopt;
    }
    const mpq_class unit = SignedPower(kDecimalBase, q);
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
        if (placeDigits(sum) != target) {
            settling = j + 1;
        }
    }
    return std::min(settling, size - 1);
}

// What a wrong digit of the result is checked against: the exact value and the steps.
class Checker {
public:
    Checker(const Explanation& e, const ParsedAnswer& parsed)
        : e_(e), parsed_(parsed), route_(RouteOf(e)),
          truth_(TruthOf(e, std::max(parsed.fraction.size() + parsed.period.size(),
                                     std::size_t{kMaxFractionDigits}) +
                                kDigitsBeyond)),
          integer_(StripLeadingZeros(parsed.integer)),
          fraction_(StripTrailingZeros(parsed.fraction)) {}

    AnswerVerdict Check() {
        if (parsed_.foreignDigit) {
            return ForeignDigit();
        }
        if (parsed_.negative != truth_.negative && (!integer_.empty() || !fraction_.empty())) {
            return Wrong(Slip::Sign, parsed_.negative ? u"минус лишний: число положительное"
                                                      : u"не хватает минуса: число отрицательное");
        }
        // A decimal result with a power of ten is compared by significant digits, whether the
        // answer writes the power or all the zeros.
        if (parsed_.exponent ||
            (e_.newBase == kDecimalBase && e_.result.find(u'E') != Text::npos)) {
            return ExponentForm();
        }
        if (std::optional<AnswerVerdict> right = Right()) {
            return std::move(*right);
        }
        if (integer_ != truth_.integer) {
            return WrongInteger();
        }
        return WrongFraction();
    }

private:
    // ---- Right ---------------------------------------------------------------------------

    std::optional<AnswerVerdict> Right() {
        if (parsed_.hasPeriod) {
            if (ValueOf(parsed_, e_.newBase) != abs(e_.value)) {
                return std::nullopt;
            }
            return RightWith({RightNote::Period});
        }
        const bool digitsRight = integer_ == truth_.integer && FractionMatches();
        if (digitsRight) {
            const std::string cut = StripTrailingZeros(truth_.cut);
            if (fraction_.size() > cut.size()) {
                return RightWith({RightNote::MoreDigits});
            }
            if (fraction_.size() == cut.size()) {
                return RightWith({});
            }
        }
        if (e_.newBase == kDecimalBase && sgn(e_.value) != 0) {
            return RoundedRight();
        }
        return std::nullopt;
    }

    bool FractionMatches() const {
        return truth_.fraction.compare(0, fraction_.size(), fraction_) == 0;
    }

    // Base 10 with a power of ten: 1,5E-5 as the Convert command writes small values. Right when
    // it is the value or its rounding; otherwise the first wrong significant digit, or the power.
    AnswerVerdict ExponentForm() {
        if (sgn(e_.value) == 0 || AnswerValue() == abs(e_.value)) {
            return RightWith({});
        }
        if (std::optional<AnswerVerdict> rounded = RoundedRight()) {
            return std::move(*rounded);
        }
        const Stream answer = StreamOf(parsed_.integer, parsed_.fraction);
        const std::int64_t exponent = RoundToSignificantDigits(abs(e_.value)).exponent;
        const std::int64_t top =
            answer.top + parsed_.exponent.value_or(0); // the first digit's place
        AnswerVerdict verdict;
        if (answer.digits.empty() || top != exponent - 1) {
            const std::int64_t shift = answer.digits.empty() ? 0 : top - (exponent - 1);
            const bool onePlace = shift == 1 || shift == -1;
            const Text times =
                onePlace ? Text(u"10 раз") : u"10^" + Number(shift > 0 ? shift : -shift) + u" раз";
            verdict =
                Wrong(onePlace ? Slip::OffByOnePlace : Slip::MisplacedComma,
                      shift == 0 ? Text(u"в ответе нет значащих цифр")
                                 : u"ответ в " + times + (shift > 0 ? u" больше" : u" меньше") +
                                       u" верного: показатель степени неверен");
            AddRightAnswer(verdict);
            return verdict;
        }
        // The exact value's first significant digits, one more than the answer has.
        const std::size_t count = answer.digits.size() + 1;
        const mpq_class scaled =
            abs(e_.value) * SignedPower(kDecimalBase, static_cast<std::int64_t>(count) - exponent);
        mpz_class digits;
        mpz_fdiv_q(digits.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
        const std::string truth = digits.get_str(kDecimalBase);
        const std::size_t first = FirstDifference(answer.digits, truth);
        if (first == answer.digits.size() && first > static_cast<std::size_t>(kDecimalDigits)) {
            return RightWith({RightNote::MoreDigits});
        }
        verdict =
            first < answer.digits.size()
                ? Wrong(Slip::None, u"неверна " + Ordinal(first, u"-я") + u" значащая цифра: " +
                                        Digit(answer.digits[first]) + u" вместо " +
                                        Digit(truth[first]))
                : Wrong(Slip::None, u"нет " + Ordinal(first, u"-й") +
                                        u" значащей цифры: должна быть " + Digit(truth[first]));
        if (route_ == Route::Expanded) {
            const std::int64_t place = exponent - 1 - static_cast<std::int64_t>(first);
            if (const std::optional<std::size_t> term = SettlingTerm(e_, place)) {
                verdict.mark = sheet::StepMark{Kind::Term, false, *term, *term};
                verdict.lines.push_back(StepText(*verdict.mark, false, 0));
            }
        }
        AddRightAnswer(verdict);
        return verdict;
    }

    mpq_class AnswerValue() const {
        mpq_class value = ValueOf(parsed_, e_.newBase);
        if (parsed_.exponent) {
            value *= SignedPower(kDecimalBase, *parsed_.exponent);
        }
        return value;
    }

    // Base 10: the value rounded half up to the answer's significant digits.
    std::optional<AnswerVerdict> RoundedRight() {
        const std::string digits = parsed_.integer + parsed_.fraction;
        const std::string significant = StripLeadingZeros(digits);
        const mpq_class answer = AnswerValue();
        const std::int64_t exponent = RoundToSignificantDigits(abs(e_.value)).exponent;
        // Counted to the last digit written, or to the last that is not zero (1200 for 1234).
        const std::size_t counts[] = {
            significant.size() -
                (parsed_.fraction.size() - std::min(parsed_.fraction.size(), fraction_.size())),
            StripTrailingZeros(significant).size()};
        for (const std::size_t count : counts) {
            if (count == 0) {
                continue;
            }
            const std::int64_t shift = static_cast<std::int64_t>(count) - exponent;
            mpq_class scaled = abs(e_.value) * SignedPower(kDecimalBase, shift) + mpq_class(1, 2);
            mpz_class rounded;
            mpz_fdiv_q(rounded.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
            if (mpq_class(rounded) * SignedPower(kDecimalBase, -shift) == answer) {
                AnswerVerdict verdict = RightWith({RightNote::Rounded});
                verdict.roundedTo = static_cast<int>(count);
                verdict.lines.front() = u"Верно, но округлено до " + Number(count) + u" " +
                                        Text(Plural(count, u"цифры", u"цифр", u"цифр")) + u".";
                return verdict;
            }
        }
        return std::nullopt;
    }

    AnswerVerdict RightWith(std::vector<RightNote> notes) {
        if (parsed_.lowerCase) {
            notes.push_back(RightNote::LowerCase);
        }
        const bool leadingZeros =
            parsed_.integer.size() > std::max<std::size_t>(integer_.size(), 1);
        // Zeros that are digits of the exact value are no extra zeros, nor are zeros before a
        // period.
        const bool trailingZeros = !parsed_.hasPeriod &&
                                   parsed_.fraction.size() > fraction_.size() &&
                                   parsed_.fraction != truth_.cut && !ZerosAreDigits();
        if (leadingZeros || trailingZeros) {
            notes.push_back(RightNote::Zeros);
        }
        AnswerVerdict verdict;
        verdict.kind = VerdictKind::Right;
        verdict.notes = std::move(notes);
        verdict.lines.push_back(u"Верно.");
        for (const RightNote note : verdict.notes) {
            verdict.lines.push_back(NoteText(note));
        }
        return verdict;
    }

    // Whether every fraction digit the answer wrote, its last zeros too, is a digit of the exact
    // value before it ends.
    bool ZerosAreDigits() const {
        const std::string& written = parsed_.fraction;
        if (truth_.fraction.compare(0, written.size(), written) != 0) {
            return false;
        }
        const Expansion& exact = e_.exact;
        return exact.Periodic() || exact.prePeriod.length >= CountAsMpz(written.size());
    }

    Text NoteText(RightNote note) const {
        switch (note) {
        case RightNote::MoreDigits:
            if (parsed_.exponent || e_.result.find(u'E') != Text::npos) {
                return u"Значащих цифр больше пятнадцати, и все верны.";
            }
            return u"После запятой " +
                   CountOf(ZerosAreDigits() ? parsed_.fraction.size() : fraction_.size(), u"цифра",
                           u"цифры", u"цифр") +
                   u", и все верны; перевод оставляет " + Number(truth_.cut.size()) + u".";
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

    // ---- Wrong ---------------------------------------------------------------------------

    AnswerVerdict Wrong(Slip slip, const Text& why) const {
        AnswerVerdict verdict;
        verdict.kind = VerdictKind::Wrong;
        verdict.slip = slip;
        verdict.lines.push_back(u"Неверно: " + why + u".");
        verdict.rightAnswer = e_.result;
        return verdict;
    }

    // Adds the first wrong digit, the step that gives the right one and the sentence about it.
    void PointAt(AnswerVerdict& verdict, DigitPlace place) const {
        verdict.firstWrong = place;
        const std::optional<std::size_t> truthIndex = TruthIndex(place);
        if (!truthIndex) {
            return;
        }
        verdict.mark = StepOf(place.fraction, *truthIndex);
        if (verdict.mark) {
            verdict.lines.push_back(StepText(*verdict.mark, place.fraction, *truthIndex));
        }
    }

    // The position in the right answer of the digit at this place of the answer, when the
    // answer's integer digits, its leading zeros aside, line up with the right ones there.
    std::optional<std::size_t> TruthIndex(DigitPlace place) const {
        if (place.fraction) {
            return place.index;
        }
        const std::size_t skipped = parsed_.integer.size() - integer_.size();
        if (place.index < skipped || place.index - skipped >= truth_.integer.size()) {
            return std::nullopt;
        }
        return place.index - skipped;
    }

    std::optional<sheet::StepMark> StepOf(bool fraction, std::size_t index) const {
        const std::size_t length = truth_.integer.size();
        switch (route_) {
        case Route::Ladder: {
            const auto& writing = std::get<RadixWriting>(e_.writing);
            if (fraction) {
                if (index >= writing.multiplications.size()) {
                    return std::nullopt;
                }
                return sheet::StepMark{Kind::Multiplication, false, index, index};
            }
            const std::size_t division = length - 1 - index;
            return sheet::StepMark{Kind::Division, false, division, division};
        }
        case Route::BitGroups: {
            if (e_.newBase != 2) {
                return sheet::StepMark{Kind::Group, fraction, index, index};
            }
            const unsigned width = BitsOf(e_.oldBase);
            const NumberParts parts = SplitNumber(e_.number);
            if (fraction) {
                const std::size_t digit = index / width;
                if (digit >= parts.fraction.size()) {
                    return std::nullopt;
                }
                return sheet::StepMark{Kind::Group, true, digit, digit};
            }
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
            if (const std::optional<std::size_t> term = SettlingTerm(e_, q)) {
                return sheet::StepMark{Kind::Term, false, *term, *term};
            }
            return std::nullopt;
        }
        case Route::None:
            break;
        }
        return std::nullopt;
    }

    Text StepText(const sheet::StepMark& mark, bool fraction, std::size_t index) const {
        switch (mark.kind) {
        case Kind::Division: {
            const auto& divisions = std::get<RadixWriting>(e_.writing).divisions;
            if (divisions.total == 1) {
                return u"Целая часть меньше основания: она сама и есть эта цифра.";
            }
            if (mark.first + 1 == divisions.total) {
                return u"Эта цифра — последнее частное уголка.";
            }
            const auto step =
                std::find_if(divisions.shown.begin(), divisions.shown.end(),
                             [&](const DivisionStep& s) { return s.index == mark.first; });
            if (step == divisions.shown.end()) {
                return u"Эта цифра — остаток " + Ordinal(mark.first, u"-го") + u" деления.";
            }
            return u"Эта цифра — остаток от деления " + ShortDigits(step->dividend) + u" на " +
                   Number(e_.newBase) + u".";
        }
        case Kind::Multiplication:
            return u"Эта цифра — целая часть произведения в строке " + Number(mark.first + 1) +
                   u" столбца.";
        case Kind::Group:
            return GroupText(mark, fraction, index);
        case Kind::Term: {
            const NumberParts parts = SplitNumber(e_.number);
            const std::size_t j = mark.first;
            const char16_t c = j < parts.integer.size() ? parts.integer[j]
                                                        : parts.fraction[j - parts.integer.size()];
            const auto place =
                static_cast<std::int64_t>(parts.integer.size()) - 1 - static_cast<std::int64_t>(j);
            return u"Эту цифру суммы последним меняет слагаемое цифры " + Text(1, c) +
                   u" разряда " +
                   FromUtf8(place < 0 ? "−" + std::to_string(-place) : std::to_string(place)) +
                   u".";
        }
        }
        return {};
    }

    // The bits of a group, from its highest.
    static std::string Bits(int value, unsigned width) {
        std::string bits;
        for (unsigned b = width; b-- > 0;) {
            bits.push_back(((static_cast<unsigned>(value) >> b) & 1U) != 0 ? '1' : '0');
        }
        return bits;
    }

    Text GroupText(const sheet::StepMark& mark, bool fraction, std::size_t index) const {
        if (e_.newBase != 2) {
            const char digit = index < (fraction ? truth_.fraction : truth_.integer).size()
                                   ? (fraction ? truth_.fraction : truth_.integer)[index]
                                   : '0';
            return u"Эта цифра — группа " +
                   FromAscii(Bits(DigitValue(static_cast<char16_t>(digit)), BitsOf(e_.newBase))) +
                   u".";
        }
        const NumberParts parts = SplitNumber(e_.number);
        const char16_t source = (fraction ? parts.fraction : parts.integer)[mark.first];
        return u"Эта цифра — из группы " + FromAscii(Bits(DigitValue(source), BitsOf(e_.oldBase))) +
               u" цифры " + Text(1, AsciiUpper(source)) + u" исходного числа.";
    }

    AnswerVerdict ForeignDigit() const {
        const char digit = *parsed_.foreignDigit;
        AnswerVerdict verdict = Wrong(Slip::DigitNotInBase,
                                      u"цифры «" + Digit(digit) + u"» нет в системе с основанием " +
                                          Number(e_.newBase) + u": в ней цифры от 0 до " +
                                          Digit(DigitChar(e_.newBase - 1)));
        PointAt(verdict, parsed_.foreignPlace);
        AddRightAnswer(verdict);
        return verdict;
    }

    void AddRightAnswer(AnswerVerdict& verdict) const {
        verdict.lines.push_back(u"Правильный ответ: " + ShortNumberText(e_.result) + u".");
    }

    // The answer's digits as one run and the place of its first: the same digits with the comma
    // elsewhere are a shifted value.
    struct Stream {
        std::string digits;
        std::int64_t top = 0; // the place of the first digit
    };
    static Stream StreamOf(const std::string& integer, const std::string& fraction) {
        Stream stream{integer + fraction, static_cast<std::int64_t>(integer.size()) - 1};
        const std::size_t lead =
            std::min(stream.digits.find_first_not_of('0'), stream.digits.size());
        stream.digits = StripTrailingZeros(stream.digits.substr(lead));
        stream.top -= static_cast<std::int64_t>(lead);
        return stream;
    }

    std::optional<AnswerVerdict> Shifted() const {
        const Stream answer = StreamOf(parsed_.integer, parsed_.fraction);
        const bool decimal = e_.newBase == kDecimalBase;
        const Stream truth = StreamOf(truth_.integer, decimal ? truth_.fraction : truth_.cut);
        const bool same = answer.digits == truth.digits ||
                          (decimal && answer.digits.size() >= kMaxFractionDigits &&
                           truth.digits.starts_with(answer.digits));
        if (!same || answer.digits.empty() || answer.top == truth.top) {
            return std::nullopt;
        }
        const std::int64_t shift = answer.top - truth.top;
        const bool integers = parsed_.fraction.empty() && truth_.cut.empty() &&
                              (!decimal || sgn(e_.fractionPart) == 0);
        if (integers && (shift == 1 || shift == -1)) {
            const Text times = CountOf(e_.newBase, u"раз", u"раза", u"раз");
            return Wrong(Slip::OffByOnePlace,
                         shift > 0 ? u"ответ в " + times + u" больше верного: лишний разряд"
                                   : u"ответ в " + times + u" меньше верного: не хватает разряда");
        }
        const std::size_t length = truth_.integer.size();
        return Wrong(Slip::MisplacedComma,
                     u"запятая не на месте: в целой части " +
                         CountOf(integer_.size(), u"цифра", u"цифры", u"цифр") +
                         u", а должно быть " + Number(length));
    }

    AnswerVerdict WrongInteger() const {
        const std::string& truth = truth_.integer;
        const std::size_t skipped = parsed_.integer.size() - integer_.size();
        if (route_ == Route::Ladder && truth.size() >= 2) {
            std::string reversed(truth.rbegin(), truth.rend());
            if (StripLeadingZeros(reversed) == integer_ && reversed != truth) {
                AnswerVerdict verdict =
                    Wrong(Slip::ReversedDigits,
                          u"цифры целой части записаны в обратном порядке: остатки читают от "
                          u"последнего частного к первому остатку, снизу вверх");
                verdict.mark = sheet::StepMark{Kind::Division, false, 0, truth.size() - 1};
                verdict.lines.push_back(u"На решении отмечены остатки уголка.");
                AddRightAnswer(verdict);
                return verdict;
            }
            if (StripLeadingZeros(truth.substr(1)) == integer_) {
                AnswerVerdict verdict = Wrong(
                    Slip::LastQuotientMissing,
                    u"пропущено последнее частное: оно — первая цифра ответа, " + Digit(truth[0]));
                verdict.firstWrong = DigitPlace{false, skipped};
                verdict.mark =
                    sheet::StepMark{Kind::Division, false, truth.size() - 1, truth.size() - 1};
                verdict.lines.push_back(u"Эта цифра — последнее частное уголка.");
                AddRightAnswer(verdict);
                return verdict;
            }
        }
        if (std::optional<AnswerVerdict> shifted = Shifted()) {
            AddRightAnswer(*shifted);
            return std::move(*shifted);
        }
        const std::size_t common = std::min(truth.size(), integer_.size());
        std::size_t first = 0;
        while (first < common && truth[first] == integer_[first]) {
            ++first;
        }
        AnswerVerdict verdict;
        if (integer_.size() != truth.size()) {
            verdict =
                Wrong(Slip::None, truth.empty()
                                      ? Text(u"целая часть должна быть 0")
                                      : u"в целой части " +
                                            CountOf(integer_.size(), u"цифра", u"цифры", u"цифр") +
                                            u", а должно быть " + Number(truth.size()));
            if (first < truth.size()) {
                verdict.firstWrong = DigitPlace{false, skipped + first};
                verdict.mark = StepOf(false, first);
                if (verdict.mark) {
                    verdict.lines.push_back(u"Первая неверная — " + Ordinal(first, u"-я") +
                                            u" цифра. " + StepText(*verdict.mark, false, first));
                }
            }
        } else if (route_ == Route::BitGroups) {
            verdict = WrongGroup(false, first, integer_[first]);
        } else {
            verdict =
                Wrong(Slip::None, u"неверна " + Ordinal(first, u"-я") + u" цифра целой части: " +
                                      Digit(integer_[first]) + u" вместо " + Digit(truth[first]));
            PointAt(verdict, DigitPlace{false, skipped + first});
        }
        AddRightAnswer(verdict);
        return verdict;
    }

    AnswerVerdict WrongGroup(bool fraction, std::size_t index, char given) const {
        const char right = (fraction ? truth_.fraction : truth_.integer)[index];
        AnswerVerdict verdict;
        if (e_.newBase != 2) {
            const std::string group =
                Bits(DigitValue(static_cast<char16_t>(right)), BitsOf(e_.newBase));
            verdict =
                Wrong(Slip::WrongGroupDigit, u"группа " + FromAscii(group) + u" заменена цифрой " +
                                                 Digit(given) + u", а это цифра " + Digit(right));
        } else {
            verdict = Wrong(Slip::WrongGroupDigit,
                            u"неверна " + Ordinal(index, u"-я") +
                                (fraction ? u" цифра после запятой: " : u" цифра целой части: ") +
                                Digit(given) + u" вместо " + Digit(right));
        }
        const std::size_t skipped = fraction ? 0 : parsed_.integer.size() - integer_.size();
        PointAt(verdict, DigitPlace{fraction, skipped + index});
        return verdict;
    }

    AnswerVerdict WrongFraction() const {
        const std::string& cut = truth_.cut;
        if (route_ == Route::Ladder && e_.accuracy == Accuracy::CutOff &&
            parsed_.fraction.size() <= cut.size()) {
            if (StripTrailingZeros(RoundedUp(cut)) == fraction_) {
                AnswerVerdict verdict =
                    Wrong(Slip::RoundedUp,
                          u"последняя цифра после запятой округлена вверх, а лишние цифры "
                          u"отбрасывают без округления");
                const std::size_t last = cut.size() - 1;
                verdict.firstWrong = DigitPlace{true, FirstDifference(parsed_.fraction, cut)};
                verdict.mark = sheet::StepMark{Kind::Multiplication, false, last, last};
                verdict.lines.push_back(u"Последнюю цифру даёт строка " + Number(last + 1) +
                                        u" столбца; то, что дальше, не пишут.");
                AddRightAnswer(verdict);
                return verdict;
            }
        }
        if (route_ == Route::Ladder && StripTrailingZeros(cut).size() >= 2) {
            const std::string reversed(cut.rbegin(), cut.rend());
            if (StripTrailingZeros(reversed) == fraction_ &&
                StripTrailingZeros(reversed) != StripTrailingZeros(cut)) {
                AnswerVerdict verdict =
                    Wrong(Slip::FractionBottomUp,
                          u"цифры дробной части прочитаны снизу вверх, а их читают сверху вниз, "
                          u"от первого произведения");
                verdict.mark = sheet::StepMark{Kind::Multiplication, false, 0, cut.size() - 1};
                verdict.lines.push_back(u"На решении отмечены строки столбца.");
                AddRightAnswer(verdict);
                return verdict;
            }
        }
        // Zeros the answer wrote count here: a 0 where a 1 belongs is a wrong digit, not a missing
        // one.
        const std::string& fraction = parsed_.fraction;
        const std::size_t first = FirstDifference(fraction, truth_.fraction);
        AnswerVerdict verdict;
        if (first >= fraction.size()) {
            verdict = Wrong(Slip::None, u"нет " + Ordinal(first, u"-й") +
                                            u" цифры после запятой: должна быть " +
                                            Digit(truth_.fraction[first]));
            PointAt(verdict, DigitPlace{true, first});
        } else if (route_ == Route::BitGroups) {
            verdict = WrongGroup(true, first, fraction[first]);
        } else {
            verdict = Wrong(Slip::None, u"неверна " + Ordinal(first, u"-я") +
                                            u" цифра после запятой: " + Digit(fraction[first]) +
                                            u" вместо " + Digit(truth_.fraction[first]));
            PointAt(verdict, DigitPlace{true, first});
        }
        AddRightAnswer(verdict);
        return verdict;
    }

    static std::size_t FirstDifference(std::string_view answer, std::string_view truth) {
        std::size_t i = 0;
        while (i < answer.size() && i < truth.size() && answer[i] == truth[i]) {
            ++i;
        }
        return i;
    }

    // The digits plus one unit of the last, in the target base; empty when it carries out.
    std::string RoundedUp(std::string digits) const {
        for (std::size_t i = digits.size(); i-- > 0;) {
            const int value = DigitValue(static_cast<char16_t>(digits[i]));
            if (value + 1 < e_.newBase) {
                digits[i] = DigitChar(value + 1);
                return digits;
            }
            digits[i] = '0';
        }
        return {};
    }

    const Explanation& e_;
    const ParsedAnswer& parsed_;
    Route route_;
    Truth truth_;
    std::string integer_;  // the answer's integer digits without leading zeros
    std::string fraction_; // its fraction digits without trailing zeros
};

// The answer as the result field would hold the same text: upper case, the separator ",".
Text AsResultText(TextView answer, char16_t decimalSeparator) {
    Text text = AsciiUpper(answer);
    for (char16_t& c : text) {
        if (c == u'.' || c == decimalSeparator) {
            c = u',';
        }
    }
    return text;
}

} // namespace

bool AnswerVerdict::Has(RightNote note) const {
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

Text VerdictLine(const AnswerVerdict& verdict) {
    Text line;
    for (const Text& sentence : verdict.lines) {
        line += (line.empty() ? u"" : u" ") + sentence;
    }
    return line;
}

AnswerVerdict CheckAnswer(const Explanation& explanation, TextView answer) {
    const TextView trimmed = Trim(answer);
    AnswerVerdict verdict;
    if (trimmed.empty()) {
        verdict.lines.push_back(u"Ответ не введён: проверять нечего.");
        return verdict;
    }
    const Text result = AsResultText(explanation.result, explanation.decimalSeparator);
    if (AsResultText(trimmed, explanation.decimalSeparator) == result) {
        verdict.kind = VerdictKind::Right;
        verdict.lines.push_back(u"Верно.");
        if (std::any_of(trimmed.begin(), trimmed.end(),
                        [](char16_t c) { return c >= u'a' && c <= u'f'; })) {
            verdict.notes.push_back(RightNote::LowerCase);
            verdict.lines.push_back(u"Цифры-буквы обычно пишут заглавными: A–F.");
        }
        return verdict;
    }
    auto parsed = ParseAnswer(trimmed, explanation.newBase, explanation.decimalSeparator);
    if (const Text* why = std::get_if<Text>(&parsed)) {
        verdict.kind = VerdictKind::NotANumber;
        verdict.lines.push_back(u"Это не число: " + *why + u".");
        verdict.rightAnswer = explanation.result;
        verdict.lines.push_back(u"Правильный ответ: " + ShortNumberText(explanation.result) + u".");
        return verdict;
    }
    return Checker(explanation, std::get<ParsedAnswer>(parsed)).Check();
}

std::variant<CheckedAnswer, Rejection> CheckAnswer(const ConvertRequest& request, TextView answer) {
    ConvertOutcome outcome = RunConvert(request);
    if (auto* rejection = std::get_if<Rejection>(&outcome)) {
        return std::move(*rejection);
    }
    CheckedAnswer checked{std::move(std::get<Conversion>(outcome)), {}, {}};
    checked.explanation = ExplainConversion(request, checked.conversion);
    checked.verdict = CheckAnswer(checked.explanation, answer);
    return checked;
}

} // namespace radixel
