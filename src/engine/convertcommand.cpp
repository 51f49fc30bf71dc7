#include "engine/convertcommand.h"

#include "engine/converterror.h"
#include "engine/decimal.h"
#include "engine/inputrules.h"
#include "engine/messages.h"

#include <algorithm>

namespace radixel {

namespace {

constexpr Base kDecimal = 10;

Rejection BaseRejection(Field field) {
    return {Rejection::Kind::BaseOutOfRange, field, Text(messages::kBaseError)};
}

Rejection NumberRejection() {
    return {Rejection::Kind::NumberDigits, Field::Number, Text(messages::kNumberError)};
}

// Reads a base field: throws ConvertError for text that is no integer, nullopt outside 2..16.
std::optional<Base> ReadBase(TextView text) {
    const std::int32_t value = StrToInt(text);
    if (!IsBaseAccepted(value)) {
        return std::nullopt;
    }
    return static_cast<Base>(value);
}

mpq_class ReadValue(TextView number, Base base, char16_t decimalSeparator) {
    if (base == kDecimal) {
        return StrToFloat(number, decimalSeparator);
    }
    // A second "," makes the text as unreadable here as it is for the decimal reader.
    if (std::count(number.begin(), number.end(), kSeparator) > 1) {
        throw ConvertError(FloatErrorMessage(number));
    }
    return ConvertToDec(number, base);
}

Text WriteValue(const mpq_class& value, Base base, char16_t decimalSeparator) {
    return base == kDecimal ? FloatToStr(value, decimalSeparator) : ConvertFromDec(base, value);
}

} // namespace

std::optional<Rejection> CheckBaseField(Field field, TextView baseText) {
    if (baseText.empty() || ReadBase(baseText)) {
        return std::nullopt;
    }
    return BaseRejection(field);
}

std::optional<Rejection> CheckNumberField(TextView number, TextView oldBaseText) {
    if (number.empty()) {
        return std::nullopt;
    }
    const std::optional<Base> base = ReadBase(oldBaseText);
    if (base && !CheckNumber(number, *base)) {
        return NumberRejection();
    }
    return std::nullopt;
}

ConvertOutcome RunConvert(const ConvertRequest& request) {
    if (request.oldBase.empty() || request.newBase.empty() || request.number.empty()) {
        return Rejection{Rejection::Kind::MissingInput, std::nullopt,
                         Text(messages::kMissingInput)};
    }
    const std::optional<Base> oldBase = ReadBase(request.oldBase);
    if (!oldBase) {
        return BaseRejection(Field::OldBase);
    }
    const std::optional<Base> newBase = ReadBase(request.newBase);
    if (!newBase) {
        return BaseRejection(Field::NewBase);
    }
    if (!CheckNumber(request.number, *oldBase)) {
        return NumberRejection();
    }
    mpq_class value = ReadValue(request.number, *oldBase, request.decimalSeparator);
    Text result = WriteValue(value, *newBase, request.decimalSeparator);
    return Conversion{*oldBase, *newBase, std::move(value), std::move(result)};
}

} // namespace radixel
