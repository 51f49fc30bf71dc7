// ConvertToDec and ConvertFromDec. Input: the base on the first line, the number text after it
// (UTF-8; malformed bytes arrive as U+FFFD, as on the command line).
//
// Properties: reading never fails, whatever the text; the writer's text is well formed, lies
// below the value by less than one unit of its sixth fraction digit, and reads back to that;
// a text that passes CheckNumber with at most one "," comes back with all its integer digits
// and its first six fraction digits; ConvertDigits, in machine words, regrouped bits or GMP,
// writes what ConvertFromDec writes for the exact value, from the same bytes, and for checked
// decimal text what it writes for StrToFloat's value.

#include "engine/decimal.h"
#include "engine/inputrules.h"
#include "engine/radix.h"
#include "fuzzsupport.h"

#include <algorithm>

namespace radixel::fuzz {
namespace {

mpq_class Unit(Base base, unsigned long places) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), base, places);
    return mpq_class(1, power);
}

// "-"?, the integer digits ("0" or no leading zero), then "," and at most six fraction digits.
bool IsWrittenForm(TextView text, Base base) {
    if (!text.empty() && text.front() == u'-') {
        text.remove_prefix(1);
    }
    const std::size_t comma = text.find(kSeparator);
    const TextView integer = text.substr(0, comma);
    const TextView fraction = comma == TextView::npos ? TextView{} : text.substr(comma + 1);
    const auto isDigit = [base](char16_t c) {
        const int value = DigitValue(c);
        return value >= 0 && value < base && AsciiUpper(c) == c;
    };
    return !integer.empty() && (integer.size() == 1 || integer.front() != u'0') &&
           std::all_of(integer.begin(), integer.end(), isDigit) && fraction.size() <= 6 &&
           std::all_of(fraction.begin(), fraction.end(), isDigit);
}

// The writer cuts: 0 <= value - written < base^-6, and the written text reads back exactly.
void CheckWritten(const mpq_class& value, Base base, const std::string& source) {
    const Text written = ConvertFromDec(base, value);
    Check(IsWrittenForm(written, base), "ConvertFromDec writes digits of its base",
          {source, "base " + std::to_string(base), "wrote " + Show(written)});
    Text magnitude = written;
    if (!magnitude.empty() && magnitude.front() == u'-') {
        magnitude.erase(0, 1);
    }
    mpq_class back = ConvertToDec(magnitude, base);
    if (sgn(value) < 0) {
        back = -back;
    }
    const mpq_class gap = abs(value - back);
    Check(gap < Unit(base, kMaxFractionDigits) && abs(back) <= abs(value),
          "ConvertFromDec cuts below one unit of the sixth fraction digit",
          {source, "base " + std::to_string(base), "value " + Show(value), "wrote " + Show(written),
           "reads back " + Show(back)});
}

Text Padded(TextView digits) {
    Text padded(digits.substr(0, kMaxFractionDigits));
    padded.resize(kMaxFractionDigits, u'0');
    return padded;
}

// The text's own digits survive a way there and back in its own base.
void CheckOwnBaseRoundTrip(TextView text, Base base) {
    const mpq_class value = ConvertToDec(text, base);
    const Text written = ConvertFromDec(base, value);
    const mpq_class back = ConvertToDec(written, base);

    const Text upper = AsciiUpper(text);
    const std::size_t comma = upper.find(kSeparator);
    const TextView integerDigits = TextView(upper).substr(0, comma);
    const std::size_t first = integerDigits.find_first_not_of(u'0');
    const Text integer = first == TextView::npos ? Text(u"0") : Text(integerDigits.substr(first));
    const Text fraction = comma == Text::npos ? Text() : upper.substr(comma + 1);

    const std::size_t writtenComma = written.find(kSeparator);
    const Text writtenInteger = written.substr(0, writtenComma);
    const Text writtenFraction =
        writtenComma == Text::npos ? Text() : written.substr(writtenComma + 1);

    const mpz_class scale = Unit(base, kMaxFractionDigits).get_den();
    const auto places = [&](const mpq_class& v) {
        const mpz_class whole = v.get_num() / v.get_den();
        const mpq_class rest = v - whole;
        return std::pair<mpz_class, mpz_class>(whole, (rest.get_num() * scale) / rest.get_den());
    };
    Check(writtenInteger == integer && Padded(writtenFraction) == Padded(fraction) &&
              places(value) == places(back),
          "own-base round trip keeps the integer digits and six fraction digits",
          {"base " + std::to_string(base), "text " + Show(text), "wrote " + Show(written),
           "value " + Show(value), "reads back " + Show(back)});
}

// Spreads the bytes over the base's digits and at most one ",", so the round trip is tried on
// every input, not only on those that happen to pass CheckNumber.
Text DigitsFrom(std::string_view bytes, Base base) {
    Text text;
    bool comma = false;
    for (const char byte : bytes) {
        const int pick = static_cast<unsigned char>(byte) % (base + 1);
        if (pick == base) {
            if (!comma) {
                text.push_back(kSeparator);
                comma = true;
            }
        } else {
            text.push_back(static_cast<char16_t>(DigitChar(pick)));
        }
    }
    return text;
}

void CheckText(TextView text, Base base, Base other) {
    const mpq_class value = ConvertToDec(text, base);
    Check(sgn(value) >= 0, "ConvertToDec reads no sign", {Show(text)});
    const std::string source = "text " + Show(text) + " in base " + std::to_string(base);
    CheckWritten(value, base, source);
    CheckWritten(value, other, source);
    CheckWritten(-value, other, source);
    if (CheckNumber(text, base) && std::count(text.begin(), text.end(), kSeparator) <= 1) {
        CheckOwnBaseRoundTrip(text, base);
    }
}

// The command line's path, whichever way it takes, against the exact value's text.
void CheckConvertDigits(std::string_view bytes, Base base, Base other) {
    const std::string direct = ConvertDigits(bytes, base, other);
    const std::string exact = ToUtf8(ConvertFromDec(other, ConvertToDec(bytes, base)));
    Check(direct == exact, "ConvertDigits writes what the exact writer writes",
          {"bytes " + Show(FromUtf8(bytes)),
           "base " + std::to_string(base) + " to " + std::to_string(other), "direct " + direct,
           "exact " + exact});
    // Checked decimal text takes this path too, in place of the decimal reader.
    if (base == kDecimalBase && !bytes.empty() && CheckNumber(bytes, base) &&
        std::count(bytes.begin(), bytes.end(), ',') <= 1) {
        const std::string decimal =
            ToUtf8(ConvertFromDec(other, StrToFloat(bytes, kSeparator).value()));
        Check(direct == decimal, "ConvertDigits reads checked decimal text as StrToFloat does",
              {"bytes " + Show(FromUtf8(bytes)), "to " + std::to_string(other), "direct " + direct,
               "decimal reader " + decimal});
    }
}

} // namespace
} // namespace radixel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radixel;
    using namespace radixel::fuzz;
    const auto lines = SplitLines(AsChars(data, size), 2);
    const auto base = static_cast<Base>(BaseFrom(lines[0]));
    const auto other = static_cast<Base>(BaseFrom(lines[1].substr(0, 3)));
    CheckText(FromUtf8(lines[1]), base, other);
    const Text digits = DigitsFrom(lines[1], base);
    CheckText(digits, base, other);
    CheckConvertDigits(lines[1], base, other);
    CheckConvertDigits(ToUtf8(digits), base, other);
    return 0;
}
