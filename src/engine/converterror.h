#pragma once

#include "engine/text.h"

namespace radixel {

// The messages of the text conversions for text they cannot read, exactly as the user sees
// them: StrToInt's doubles the apostrophes, StrToFloat's does not.
Text IntErrorMessage(TextView text);
Text FloatErrorMessage(TextView text);

// The message the application's default error report shows: the error's message, with a full
// stop added when its last character sorts after ".".
Text ReportText(TextView message);

// The program's texts break lines with a carriage return; a message box and a terminal want a
// newline. A carriage return with its newline is one break.
Text WithNewlines(TextView message);

} // namespace radixel
