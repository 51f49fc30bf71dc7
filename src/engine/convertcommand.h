#pragma once

#include "engine/radix.h"
#include "engine/text.h"

#include <optional>
#include <variant>

namespace radixel {

// The input fields of the main window, in the order the checks visit them.
enum class Field { OldBase, NewBase, Number };

// An input that breaks a rule. The front end shows the message and, where a field is named,
// empties that field.
struct Rejection {
    enum class Kind { MissingInput, BaseOutOfRange, NumberDigits };

    Kind kind;
    std::optional<Field> field;
    Text message;
};

struct ConvertRequest {
    TextView oldBase;
    TextView newBase;
    TextView number;
    char16_t decimalSeparator = u',';
};

// A finished conversion: the exact value it went through and the text of the result field.
struct Conversion {
    Base oldBase;
    Base newBase;
    mpq_class value;
    Text result;
};

using ConvertOutcome = std::variant<Conversion, Rejection>;

// The Convert command. Missing fields, bases outside 2 to 16 and digits that do not fit the
// source base come back as a Rejection; text that cannot be read at all (a base that is no
// integer, a number with a second ",") throws ConvertError, as the text conversions do.
ConvertOutcome RunConvert(const ConvertRequest& request);

// The check when a base field is left: nothing for an empty field, a Rejection for a base
// outside 2 to 16; throws ConvertError for text that is no integer.
std::optional<Rejection> CheckBaseField(Field field, TextView baseText);

// The check when the number field is left: nothing for an empty number; reads the source base
// (throws ConvertError when it is empty or no integer) and rejects digits that do not fit it.
std::optional<Rejection> CheckNumberField(TextView number, TextView oldBaseText);

} // namespace radixel
