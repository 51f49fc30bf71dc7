#pragma once

#include "engine/text.h"

#include <stdexcept>

namespace radixel {

// The error of the text conversions (StrToInt, StrToFloat). It carries the message exactly as
// the user sees it; what() gives the same text in UTF-8.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(Text message);

    const Text& message() const noexcept { return message_; }

private:
    Text message_;
};

// The message the application's default error report shows: the error's message, with a full
// stop added when its last character sorts after ".".
Text ReportText(TextView message);

} // namespace radixel
