#include "engine/convertcommand.h"

#include "engine/converterror.h"
#include "engine/decimal.h"
#include "engine/inputrules.h"
#include "engine/messages.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

namespace radixel {

namespace {

Rejection BaseRejection(Field field) {
    return {Rejection::Kind::BaseOutOfRange, field, Text(messages::kBaseError)};
}

Rejection NumberRejection() {
    return {Rejection::Kind::NumberDigits, Field::Number, Text(messages::kNumberError)};
}

Rejection Unreadable(Text message) {
    return {Rejection::Kind::Unreadable, std::nullopt, std::move(message)};
}

Step<Base> ReadBase(Field field, TextView text) {
    const std::optional<std::int32_t> value = StrToInt(text);
    if (!value) {
        return Unreadable(IntErrorMessage(text));
    }
    if (!IsBaseAccepted(*value)) {
        return BaseRejection(field);
    }
    return static_cast<Base>(*value);
}

// A second "," makes a number as unreadable for the digit routines as it is for the decimal
// reader.
template <typename Char> bool OneSeparatorAtMost(std::basic_string_view<Char> number) {
    // Two searches, which stop at a second "," and run at memchr's speed on bytes.
    const auto separator = static_cast<Char>(kSeparator);
    const auto find = [&](std::size_t from) {
        if constexpr (std::is_same_v<Char, char>) {
            return FindByte(number, separator, from);
        } else {
            return FindCodeUnit(number, separator, from);
        }
    };
    const std::size_t first = find(0);
    return first == std::basic_string_view<Char>::npos ||
           find(first + 1) == std::basic_string_view<Char>::npos;
}

Text AsText(TextView text) {
    return Text(text);
}

// Only checked numbers reach the messages, and they are ASCII.
Text AsText(std::string_view text) {
    return FromUtf8(text);
}

template <typename Char>
Step<mpq_class> ReadValue(std::basic_string_view<Char> number, Base base,
                          char16_t decimalSeparator) {
    std::optional<mpq_class> value;
    if (base == kDecimalBase) {
        value = StrToFloat(number, decimalSeparator);
    } else if (OneSeparatorAtMost(number)) {
        value = ConvertToDec(number, base);
    }
    if (!value) {
        return Unreadable(FloatErrorMessage(AsText(number)));
    }
    return std::move(*value);
}

Text WriteValue(const mpq_class& value, Base base, char16_t decimalSeparator) {
    return base == kDecimalBase ? FloatToStr(value, decimalSeparator) : ConvertFromDec(base, value);
}

// The same in UTF-8 into written: digits of other bases are ASCII as they are written; only
// decimal output, whose separator may lie beyond ASCII, needs the conversion.
void WriteValue(const mpq_class& value, Base base, char16_t decimalSeparator,
                std::string& written) {
    if (base == kDecimalBase) {
        written = ToUtf8(FloatToStr(value, decimalSeparator));
    } else {
        ConvertFromDec(base, value, written);
    }
}

} // namespace

Text ShownMessage(const Rejection& rejection) {
    return rejection.kind == Rejection::Kind::Unreadable ? ReportText(rejection.message)
                                                         : rejection.message;
}

std::optional<Rejection> CheckBaseField(Field field, TextView baseText) {
    if (baseText.empty()) {
        return std::nullopt;
    }
    Step<Base> base = ReadBase(field, baseText);
    if (auto* rejection = std::get_if<Rejection>(&base)) {
        return std::move(*rejection);
    }
    return std::nullopt;
}

std::optional<Rejection> CheckNumberField(TextView number, TextView oldBaseText) {
    if (number.empty()) {
        return std::nullopt;
    }
    Step<Base> base = ReadBase(Field::OldBase, oldBaseText);
    if (auto* rejection = std::get_if<Rejection>(&base)) {
        // Out of range is the base field's own check; here only unreadable text is reported.
        if (rejection->kind == Rejection::Kind::Unreadable) {
            return std::move(*rejection);
        }
        return std::nullopt;
    }
    if (!CheckNumber(number, std::get<Base>(base))) {
        return NumberRejection();
    }
    return std::nullopt;
}

namespace {

Rejection MissingInput() {
    return {Rejection::Kind::MissingInput, std::nullopt, Text(messages::kMissingInput)};
}

// The command's checks of the two bases: both given, then each in field order.
Step<Bases> ReadBases(TextView oldBaseText, TextView newBaseText) {
    if (oldBaseText.empty() || newBaseText.empty()) {
        return MissingInput();
    }
    Step<Base> oldBase = ReadBase(Field::OldBase, oldBaseText);
    if (auto* rejection = std::get_if<Rejection>(&oldBase)) {
        return std::move(*rejection);
    }
    Step<Base> newBase = ReadBase(Field::NewBase, newBaseText);
    if (auto* rejection = std::get_if<Rejection>(&newBase)) {
        return std::move(*rejection);
    }
    return Bases{std::get<Base>(oldBase), std::get<Base>(newBase)};
}

// The command's checks before the number is read, the bases already read: a missing number
// comes first, as every missing field does, then the bases, then the number's digits.
template <typename Char>
Step<Bases> CheckRequest(const Step<Bases>& bases, std::basic_string_view<Char> number) {
    if (number.empty()) {
        return MissingInput();
    }
    if (const auto* rejection = std::get_if<Rejection>(&bases)) {
        return *rejection;
    }
    if (!CheckNumber(number, std::get<Bases>(bases).from)) {
        return NumberRejection();
    }
    return bases;
}

} // namespace

ConvertOutcome RunConvert(const ConvertRequest& request) {
    Step<Bases> bases = CheckRequest(ReadBases(request.oldBase, request.newBase), request.number);
    if (auto* rejection = std::get_if<Rejection>(&bases)) {
        return std::move(*rejection);
    }
    const auto [from, to] = std::get<Bases>(bases);
    Step<mpq_class> value = ReadValue(request.number, from, request.decimalSeparator);
    if (auto* rejection = std::get_if<Rejection>(&value)) {
        return std::move(*rejection);
    }
    mpq_class& exact = std::get<mpq_class>(value);
    Text result = WriteValue(exact, to, request.decimalSeparator);
    return Conversion{from, to, std::move(exact), std::move(result)};
}

namespace {

std::optional<WordDigitConverter> WordsFor(const Step<Bases>& bases) {
    const auto* accepted = std::get_if<Bases>(&bases);
    if (accepted == nullptr || accepted->to == kDecimalBase) {
        return std::nullopt;
    }
    return WordDigitConverter(accepted->from, accepted->to);
}

} // namespace

Utf8Command::Utf8Command(TextView oldBase, TextView newBase, char16_t decimalSeparator)
    : bases_(ReadBases(oldBase, newBase)), decimalSeparator_(decimalSeparator),
      words_(WordsFor(bases_)) {}

std::optional<Rejection> Utf8Command::Convert(std::string_view number, std::string& result) const {
    // The in-place path first: whatever holds Convert to RunConvert then holds that path too.
    std::array<char, kInPlaceRoom> inPlace;
    if (const std::size_t length = ConvertInPlace(number, inPlace.data())) {
        result.assign(inPlace.data(), length);
        return std::nullopt;
    }
    Step<Bases> bases = CheckRequest(bases_, number);
    if (auto* rejection = std::get_if<Rejection>(&bases)) {
        return std::move(*rejection);
    }
    const auto [from, to] = std::get<Bases>(bases);
    // The checked number is ASCII; unless the result is decimal the digit routines convert it
    // with no exact value in between. Checked decimal text is digits and one "," at most, which
    // they read as the decimal reader does.
    if (to != kDecimalBase && OneSeparatorAtMost(number)) {
        ConvertDigits(number, from, to, result);
        return std::nullopt;
    }
    Step<mpq_class> value = ReadValue(number, from, decimalSeparator_);
    if (auto* rejection = std::get_if<Rejection>(&value)) {
        return std::move(*rejection);
    }
    WriteValue(std::get<mpq_class>(value), to, decimalSeparator_, result);
    return std::nullopt;
}

Utf8Outcome Utf8Command::Convert(std::string_view number) const {
    std::string result;
    if (std::optional<Rejection> rejection = Convert(number, result)) {
        return std::move(*rejection);
    }
    return result;
}

std::optional<Rejection> CheckBases(TextView oldBaseText, TextView newBaseText) {
    Step<Bases> bases = ReadBases(oldBaseText, newBaseText);
    if (auto* rejection = std::get_if<Rejection>(&bases)) {
        return std::move(*rejection);
    }
    return std::nullopt;
}

} // namespace radixel
