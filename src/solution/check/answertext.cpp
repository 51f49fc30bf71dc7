/*
 * Reads a typed answer into a sign, digit runs, a period and an exponent, and turns the digits
 * into an exact rational. ParseAnswer makes one pass from left to right, moving through the
 * integer, fraction, period and closed states without going back, and returns a Russian
 * explanation at the first thing that cannot belong to a number. A digit too large for the base is
 * recorded instead of refused, which leaves the verdict on it to the caller. ValueOf relies on the
 * parser having refused an empty period.
 */
#include "solution/check/answertext.h"

#include "engine/decimal.h"
#include "engine/exact.h"

#include <cctype>

namespace radixel::check::detail {

namespace {

// The no-break space counts too, since it looks like an ordinary blank in pasted text.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00A0';
}

// Digits of an exponent after «E»: as many as the decimal reader takes.
constexpr std::size_t kMaxExponentDigits = 7;

// "E5", "e-5", "E+15" to the end of the text: the exponent; nothing for any other text.
std::optional<std::int64_t> ExponentAt(TextView text) {
    // The whole rest of the text has to be the exponent, so a trailing character makes this return
    // nothing and leaves the E to the digit reader.
    if (text.empty() || (text.front() != u'E' && text.front() != u'e')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const bool negative = !text.empty() && text.front() == u'-';
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        text.remove_prefix(1);
    }
    // The length cap also keeps the sum below far from the int64 limits.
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
    // Taking the high surrogate alone would put half a character into the message.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
        return Text(text.substr(i, 2));
    }
    return Text(1, c);
}

} // namespace

TextView Trim(TextView text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A run of zeros alone becomes empty, the same form Truth uses for an integer part of 0.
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
        // toupper is undefined for negative values other than EOF, hence the cast through unsigned
        // char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::variant<ParsedAnswer, Text> ParseAnswer(TextView text, Base base, char16_t decimalSeparator) {
    ParsedAnswer parsed;
    enum class Part { Integer, Fraction, Period, Closed } part = Part::Integer;
    std::size_t i = 0;
    // A minus counts as a sign only here; further on it is reported as a stray symbol.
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
        // This has to come before the digit test, because E can also be read as a digit. At least
        // one digit must stand before it: 1E5 has exponent 5, while a leading E is not taken as an
        // exponent.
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
            // Only the first foreign digit is kept, and parsing goes on so that format errors
            // after it are still found.
            if (value >= base && !parsed.foreignDigit) {
                parsed.foreignDigit = digit;
                // The place is taken before the digit is appended, so the run's size is its index.
                // Fraction and period count as one run: in 0,1(29) for base 8 the 9 stands at 1 +
                // 1 = 2.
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
            // A separator inside or after the period ends up here as well.
            if (part != Part::Integer) {
                return Text(u"в ответе две запятые, а целую часть от дробной отделяет одна");
            }
            part = Part::Fraction;
            continue;
        }
        // A period may follow the separator directly, as in 0,(3), but not an integer part without
        // a separator.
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
    // The text ended before the closing bracket.
    if (part == Part::Period) {
        return misplacedBrackets;
    }
    if (parsed.integer.empty() && parsed.fraction.empty()) {
        return Text(u"в ответе нет ни одной цифры");
    }
    return parsed;
}

// A period of p digits after f fraction digits adds period / ((base^p - 1) * base^f). For 0,1(6)
// in base 10 that is 1/10 + 6 / (9 * 10) = 1/6. An empty period would make the divisor zero.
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

Text AsResultText(TextView answer, char16_t decimalSeparator) {
    Text text = AsciiUpper(answer);
    for (char16_t& c : text) {
        if (c == u'.' || c == decimalSeparator) {
            c = u',';
        }
    }
    return text;
}

} // namespace radixel::check::detail
