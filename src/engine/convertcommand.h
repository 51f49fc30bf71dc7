#pragma once

#include "engine/radix.h"
#include "engine/text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace radixel {

// The input fields of the main window, in the order the checks visit them.
enum class Field { OldBase, NewBase, Number };

// Why the command or a field check gives no result. The front end shows the message and, where
// a field is named, empties that field.
struct Rejection {
    enum class Kind {
        MissingInput,   // a warning
        BaseOutOfRange, // an error, the base field emptied
        NumberDigits,   // an error, the number field emptied
        // Text the conversions cannot read (a base that is no integer, a number with a second
        // ","): the conversion's own message, shown by the default error report with its full
        // stop (ReportText). No field changes.
        Unreadable,
    };

    Kind kind;
    std::optional<Field> field;
    Text message;
};

// The message as the user reads it: the report's full stop for the conversion messages.
Text ShownMessage(const Rejection& rejection);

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

// The Convert command: the conversion, or the first rejection in field order (missing fields,
// then each base, then the number's digits and its text).
ConvertOutcome RunConvert(const ConvertRequest& request);

// A step of the command: its value, or the rejection that ends the command.
template <typename T> using Step = std::variant<T, Rejection>;

struct Bases {
    Base from;
    Base to;
};

// The command for numbers given as UTF-8 bytes, as the command line reads them: the same checks
// in the same order and the same result text as RunConvert on the same texts in UTF-16, in
// UTF-8, but without the UTF-16 copies of a long number and, when the result is not decimal,
// without its exact value. The bases are read once for all the numbers.
using Utf8Outcome = std::variant<std::string, Rejection>;
class Utf8Command {
public:
    Utf8Command(TextView oldBase, TextView newBase, char16_t decimalSeparator);
    Utf8Outcome Convert(std::string_view number) const;
    // The same with the result written into result, whose memory is kept for the next number.
    std::optional<Rejection> Convert(std::string_view number, std::string& result) const;

    // Most bytes ConvertInPlace writes at out.
    static constexpr std::size_t kInPlaceRoom = WordDigitConverter::kRoom;
    // The commonest numbers' result written straight where it goes, with no string in between:
    // for a number that Convert accepts and that one or two machine words hold (see
    // WordDigitConverter), writes Convert's result at out and returns its length. For any other
    // number, rejected ones included, returns 0; Convert then answers it, and what was written at
    // out means nothing.
    std::size_t ConvertInPlace(std::string_view number, char* out) const {
        return words_ ? words_->Write(number, out) : 0;
    }

private:
    Step<Bases> bases_;
    char16_t decimalSeparator_;
    // With both bases accepted and a result that is not decimal.
    std::optional<WordDigitConverter> words_;
};

// The command's checks of the two bases alone, for a front end that reads them once before many
// numbers: both given, then each in field order; nothing when both are accepted.
std::optional<Rejection> CheckBases(TextView oldBaseText, TextView newBaseText);

// The check when a base field is left: nothing for an empty field or an accepted base.
std::optional<Rejection> CheckBaseField(Field field, TextView baseText);

// The check when the number field is left: nothing for an empty number; otherwise reads the
// source base (unreadable when it is empty or no integer) and rejects digits that do not fit it.
std::optional<Rejection> CheckNumberField(TextView number, TextView oldBaseText);

} // namespace radixel
