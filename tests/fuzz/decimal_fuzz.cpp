// StrToFloat and FloatToStr. Input: the decimal separator on the first line ("", "," or
// anything else for ",", "." or the Arabic "٫"), the text after it.
//
// Properties: StrToFloat takes exactly the texts its grammar allows and fails on every other
// with "'text' is not a valid floating point value"; FloatToStr writes at most fifteen
// significant digits, in the form its exponent calls for, and what it writes reads back within
// half a unit of the fifteenth significant digit (less than one unit, with rounding to spare).
// Values with non-decimal denominators come from ConvertToDec on the same text.

#include "engine/decimal.h"
#include "engine/radix.h"
#include "fuzzsupport.h"

#include <optional>

namespace radixel::fuzz {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The grammar StrToFloat promises, written as one pass over the text.
bool IsDecimalText(TextView text, char16_t separator) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] <= u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] <= u' ') {
        --end;
    }
    std::size_t i = begin;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < end && IsDigit(text[i])) {
            ++i;
        }
        return i - from;
    };
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    const std::size_t integerDigits = digits();
    const bool separated = i < end && (text[i] == separator || text[i] == u',');
    if (separated) {
        ++i;
        digits();
    }
    if (integerDigits == 0 && !separated) {
        return false;
    }
    if (i < end && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            ++i;
        }
        std::size_t zeros = 0;
        for (; i < end && text[i] == u'0'; ++i) {
            ++zeros;
        }
        const std::size_t from = i;
        const std::size_t exponentDigits = digits();
        if (zeros + exponentDigits == 0) {
            return false;
        }
        if (exponentDigits > 7 ||
            (exponentDigits == 7 && ToUtf8(text.substr(from, 7)) > "1000000")) {
            return false;
        }
    }
    return i == end;
}

mpq_class PowerOfTen(long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10,
                  static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    return exponent < 0 ? mpq_class(1, power) : mpq_class(power);
}

// E with 10^(E-1) <= |value| < 10^E, for a value other than zero.
long DecimalExponent(const mpq_class& value) {
    const mpq_class magnitude = abs(value);
    long exponent = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 10)) -
                    static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 10));
    while (magnitude >= PowerOfTen(exponent)) {
        ++exponent;
    }
    while (magnitude < PowerOfTen(exponent - 1)) {
        --exponent;
    }
    return exponent;
}

std::size_t SignificantDigits(TextView written) {
    Text digits;
    for (const char16_t c : written.substr(0, written.find(u'E'))) {
        if (IsDigit(c)) {
            digits.push_back(c);
        }
    }
    const std::size_t first = digits.find_first_not_of(u'0');
    if (first == Text::npos) {
        return 0;
    }
    return digits.find_last_not_of(u'0') + 1 - first;
}

// The exponent FloatToStr wrote, 0 for fixed form.
long WrittenExponent(TextView written) {
    const std::size_t e = written.find(u'E');
    return e == TextView::npos ? 0 : std::stol(ToUtf8(written.substr(e + 1)));
}

void CheckWritten(const mpq_class& value, char16_t separator, const std::string& source) {
    const Text written = FloatToStr(value, separator);
    // StrToFloat takes written exponents up to kMaxDecimalExponent only, so beyond it the
    // round trip ends in a refusal; no program reads a written exponent back.
    if (const long exponent = WrittenExponent(written);
        exponent > kMaxDecimalExponent || exponent < -kMaxDecimalExponent) {
        Check(!StrToFloat(written, separator), "StrToFloat refuses exponents beyond its bound",
              {source, Show(written)});
        return;
    }
    const std::optional<mpq_class> read = StrToFloat(written, separator);
    if (!read) {
        Fail("FloatToStr writes what StrToFloat reads", {source, "wrote " + Show(written)});
    }
    const mpq_class& back = *read;
    Check(FloatToStr(back, separator) == written, "FloatToStr of its own output is the same text",
          {source, "wrote " + Show(written), "then " + Show(FloatToStr(back, separator))});
    if (sgn(value) == 0) {
        Check(sgn(back) == 0, "zero is written as zero", {source, "wrote " + Show(written)});
        return;
    }
    const mpq_class halfUnit = PowerOfTen(DecimalExponent(value) - kDecimalDigits) / 2;
    Check(abs(value - back) <= halfUnit, "FloatToStr reads back within half a unit of digit 15",
          {source, "value " + Show(value), "wrote " + Show(written), "reads back " + Show(back)});
    const long exponent = DecimalExponent(back);
    const bool scientific = written.find(u'E') != Text::npos;
    Check(SignificantDigits(written) <= kDecimalDigits &&
              scientific == (exponent > kDecimalDigits || exponent < -3),
          "FloatToStr writes fifteen digits, fixed for exponents -3..15",
          {source, "wrote " + Show(written), "exponent " + std::to_string(exponent)});
}

} // namespace
} // namespace radixel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radixel;
    using namespace radixel::fuzz;
    const auto lines = SplitLines(AsChars(data, size), 2);
    const char16_t separator = SeparatorFrom(lines[0]);
    const Text text = FromUtf8(lines[1]);
    const std::string source = "text " + Show(text);

    const std::optional<mpq_class> value = StrToFloat(text, separator);
    Check(value.has_value() == IsDecimalText(text, separator),
          "StrToFloat takes exactly the decimal texts", {source, value ? "taken" : "refused"});
    if (value) {
        CheckWritten(*value, separator, source);
    }
    CheckWritten(ConvertToDec(text, static_cast<Base>(BaseFrom(lines[0]))), separator,
                 source + " read in base " + std::to_string(BaseFrom(lines[0])));
    return 0;
}
