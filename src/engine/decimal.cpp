#include "engine/decimal.h"

#include "engine/exact.h"
#include "engine/radix.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace radixel {

namespace {

bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsBlank(char16_t c) {
    return c <= u' ';
}

template <typename View> View TrimBlanks(View text) {
    while (!text.empty() && IsBlank(CodeUnit(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(CodeUnit(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// A cursor over decimal text, code units or bytes; each reader consumes what it recognises.
template <typename View> class DecimalScanner {
public:
    explicit DecimalScanner(View text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    bool Take(char16_t c) {
        if (!AtEnd() && CodeUnit(text_[pos_]) == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // "+" or "-"; true for a minus.
    bool TakeSign() {
        if (Take(u'-')) {
            return true;
        }
        Take(u'+');
        return false;
    }

    // Finds the end of the run first, so a long run is narrowed in one pass into one allocation.
    std::string TakeDigits() {
        const std::size_t start = pos_;
        while (!AtEnd() && IsDecimalDigit(CodeUnit(text_[pos_]))) {
            ++pos_;
        }
        std::string digits(pos_ - start, '\0');
        std::transform(text_.begin() + static_cast<std::ptrdiff_t>(start),
                       text_.begin() + static_cast<std::ptrdiff_t>(pos_), digits.begin(),
                       [](auto c) { return static_cast<char>(c); });
        return digits;
    }

private:
    View text_;
    std::size_t pos_ = 0;
};

// The exponent part after "E"; nullopt when it has no digits or lies beyond the bound.
template <typename View> std::optional<std::int64_t> TakeExponent(DecimalScanner<View>& scanner) {
    const bool negative = scanner.TakeSign();
    const std::string digits = scanner.TakeDigits();
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t exponent = 0;
    for (const char digit : digits) {
        exponent = exponent * 10 + (digit - '0');
        if (exponent > kMaxDecimalExponent) {
            return std::nullopt;
        }
    }
    return negative ? -exponent : exponent;
}

template <typename View>
std::optional<mpq_class> ParseDecimal(View text, char16_t decimalSeparator) {
    DecimalScanner<View> scanner(TrimBlanks(text));
    const bool negative = scanner.TakeSign();
    std::string integerDigits = scanner.TakeDigits();
    const bool hasSeparator = scanner.Take(decimalSeparator) || scanner.Take(u',');
    const std::string fractionDigits = hasSeparator ? scanner.TakeDigits() : std::string();
    if (integerDigits.empty() && !hasSeparator) {
        return std::nullopt;
    }
    std::int64_t exponent = 0;
    if (scanner.Take(u'E') || scanner.Take(u'e')) {
        const auto written = TakeExponent(scanner);
        if (!written) {
            return std::nullopt;
        }
        exponent = *written;
    }
    if (!scanner.AtEnd()) {
        return std::nullopt;
    }

    mpz_class mantissa = 0;
    const std::string digits =
        fractionDigits.empty() ? std::move(integerDigits) : integerDigits + fractionDigits;
    if (!digits.empty()) {
        mantissa.set_str(digits, 10);
    }
    if (negative) {
        mpz_neg(mantissa.get_mpz_t(), mantissa.get_mpz_t());
    }
    const std::int64_t scale = exponent - static_cast<std::int64_t>(fractionDigits.size());
    if (scale < 0) {
        return OverBasePower(std::move(mantissa), 10, static_cast<unsigned long>(-scale));
    }
    // An integer is canonical as it stands; the mantissa is moved in, not copied.
    if (scale > 0) {
        mantissa *= Power(10, static_cast<unsigned long>(scale));
    }
    mpq_class value;
    value.get_num().swap(mantissa);
    return value;
}

// The digits of 0,digits × 10^exponent in scientific form: "5,96046447753906E-8".
std::string ScientificForm(const std::string& digits, std::int64_t exponent, char separator) {
    std::string text(1, digits.front());
    if (digits.size() > 1) {
        text.push_back(separator);
        text.append(digits, 1);
    }
    text.push_back('E');
    text += std::to_string(exponent - 1);
    return text;
}

std::string FixedForm(const std::string& digits, std::int64_t exponent, char separator) {
    if (exponent <= 0) {
        std::string text = {'0', separator};
        text.append(static_cast<std::size_t>(-exponent), '0');
        text += digits;
        return text;
    }
    const auto integerLength = static_cast<std::size_t>(exponent);
    if (digits.size() <= integerLength) {
        return digits + std::string(integerLength - digits.size(), '0');
    }
    return digits.substr(0, integerLength) + separator + digits.substr(integerLength);
}

} // namespace

char16_t DecimalSeparatorOf(TextView localePoint) {
    return localePoint.size() == 1 ? localePoint.front() : kSeparator;
}

std::optional<mpq_class> StrToFloat(TextView text, char16_t decimalSeparator) {
    return ParseDecimal(text, decimalSeparator);
}

std::optional<mpq_class> StrToFloat(std::string_view ascii, char16_t decimalSeparator) {
    return ParseDecimal(ascii, decimalSeparator);
}

namespace {

// The digit counts of numerator and denominator (GMP's may be one too many) put E between this
// and three more. Scaled for it, the value has 16 to 19 integer digits, the first sixteen of
// them those that rounding needs, so one power of ten does: for a long number the power is most
// of the work.
std::int64_t LowestExponent(const mpq_class& value) {
    return static_cast<std::int64_t>(mpz_sizeinbase(value.get_num_mpz_t(), 10)) -
           static_cast<std::int64_t>(mpz_sizeinbase(value.get_den_mpz_t(), 10)) - 1;
}

std::int64_t ShiftFor(std::int64_t lowest) {
    return kDecimalDigits + 1 - lowest;
}

// The rounding of the value whose first digits, 16 to 19 of them, are first, scaled for lowest;
// all but whether it is exact, which needs what is left beyond them.
DecimalRounding RoundFirstDigits(const std::string& first, std::int64_t lowest) {
    static const mpz_class kLowest = Power(10, kDecimalDigits - 1);
    static const mpz_class kBeyond = Power(10, kDecimalDigits);
    const std::size_t deciding = kDecimalDigits;

    DecimalRounding rounding;
    rounding.exponent = lowest + static_cast<std::int64_t>(first.size()) - (kDecimalDigits + 1);
    rounding.leading = first.substr(0, deciding);
    rounding.deciding = first[deciding];
    rounding.exact = first.find_first_not_of('0', deciding) == std::string::npos;
    rounding.roundedUp = rounding.deciding >= '5';
    rounding.digitsExponent = rounding.exponent;
    mpz_class kept(rounding.leading, 10);
    if (rounding.roundedUp) {
        ++kept;
        if (kept == kBeyond) {
            kept = kLowest;
            ++rounding.digitsExponent;
        }
    }
    rounding.digits = kept.get_str(10);
    rounding.digits.erase(rounding.digits.find_last_not_of('0') + 1);
    return rounding;
}

} // namespace

DecimalRounding RoundToSignificantDigits(const mpq_class& magnitude) {
    const std::int64_t lowest = LowestExponent(magnitude);
    const std::int64_t shift = ShiftFor(lowest);
    if (LongForExactQuotient(magnitude, shift)) {
        // Decided, the scaled value is not an integer: something is lost beyond the digits.
        if (const auto quotient = ApproximateScaledQuotient(magnitude, shift)) {
            DecimalRounding rounding = RoundFirstDigits(quotient->get_str(10), lowest);
            rounding.exact = false;
            return rounding;
        }
    }
    const ScaledValue scaled = ScaleByPowerOfTen(magnitude, shift);
    DecimalRounding rounding = RoundFirstDigits(scaled.quotient.get_str(10), lowest);
    rounding.exact = rounding.exact && scaled.remainder == 0;
    return rounding;
}

Text FloatToStr(const mpq_class& value, char16_t decimalSeparator) {
    if (sgn(value) == 0) {
        return u"0";
    }
    // The sign is written here; the rounding reads the magnitude without a copy of it. The text
    // does not say whether anything was lost, so what is left beyond the digits is not computed.
    const std::int64_t lowest = LowestExponent(value);
    const DecimalRounding rounding =
        RoundFirstDigits(ScaledQuotient(value, ShiftFor(lowest)).get_str(10), lowest);
    const std::string& digits = rounding.digits;
    const std::int64_t exponent = rounding.digitsExponent;
    // The separator is written as a placeholder and replaced by the caller's code unit below,
    // since a locale separator need not be ASCII.
    constexpr char kPlaceholder = ',';
    const bool scientific = WrittenScientific(exponent);
    Text text = sgn(value) < 0 ? u"-" : u"";
    text += FromAscii(scientific ? ScientificForm(digits, exponent, kPlaceholder)
                                 : FixedForm(digits, exponent, kPlaceholder));
    for (char16_t& c : text) {
        if (c == kPlaceholder) {
            c = decimalSeparator;
        }
    }
    return text;
}

std::optional<std::int32_t> StrToInt(TextView text) {
    DecimalScanner<TextView> scanner(text);
    const bool negative = scanner.TakeSign();
    const std::string digits = scanner.TakeDigits();
    if (digits.empty() || !scanner.AtEnd()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

Text IntToStr(std::int64_t value) {
    return FromAscii(std::to_string(value));
}

} // namespace radixel
