#include "engine/convertcommand.h"

#include "engine/converterror.h"
#include "engine/decimal.h"
#include "engine/inputrules.h"
#include "engine/messages.h"

#include <algorithm>

namespace radixel {

namespace {

// A step of the command: its value, or the rejection that ends the command.
template <typename T> using Step = std::variant<T, Rejection>;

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

Step<mpq_class> ReadValue(TextView number, Base base, char16_t decimalSeparator) {
    std::optional<mpq_class> value;
    if (base == kDecimalBase) {
        value = StrToFloat(number, decimalSeparator);
        // A second "," makes the text as unreadable here as it is for the decimal reader.
    } else if (std::count(number.begin(), number.end(), kSeparator) <= 1) {
        value = ConvertToDec(number, base);
    }
    if (!value) {
        return Unreadable(FloatErrorMessage(number));
    }
    return std::move(*value);
}

Text WriteValue(const mpq_class& value, Base base, char16_t decimalSeparator) {
    return base == kDecimalBase ? FloatToStr(value, decimalSeparator) : ConvertFromDec(base, value);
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

ConvertOutcome RunConvert(const ConvertRequest& request) {
    if (request.oldBase.empty() || request.newBase.empty() || request.number.empty()) {
        return Rejection{Rejection::Kind::MissingInput, std::nullopt,
                         Text(messages::kMissingInput)};
    }
    Step<Base> oldBase = ReadBase(Field::OldBase, request.oldBase);
    if (auto* rejection = std::get_if<Rejection>(&oldBase)) {
        return std::move(*rejection);
    }
    Step<Base> newBase = ReadBase(Field::NewBase, request.newBase);
    if (auto* rejection = std::get_if<Rejection>(&newBase)) {
        return std::move(*rejection);
    }
    const Base from = std::get<Base>(oldBase);
    const Base to = std::get<Base>(newBase);
    if (!CheckNumber(request.number, from)) {
        return NumberRejection();
    }
    Step<mpq_class> value = ReadValue(request.number, from, request.decimalSeparator);
    if (auto* rejection = std::get_if<Rejection>(&value)) {
        return std::move(*rejection);
    }
    mpq_class& exact = std::get<mpq_class>(value);
    Text result = WriteValue(exact, to, request.decimalSeparator);
    return Conversion{from, to, std::move(exact), std::move(result)};
}

} // namespace radixel
