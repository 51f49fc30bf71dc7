/*
 * Builds the conversion error texts around the unreadable input and reworks finished messages for
 * display, each time in a new string.
 */
#include "engine/converterror.h"

namespace radixel {

Text IntErrorMessage(TextView text) {
    return u"''" + Text(text) + u"'' is not a valid integer value";
}

Text FloatErrorMessage(TextView text) {
    return u"'" + Text(text) + u"' is not a valid floating point value";
}

Text ReportText(TextView message) {
    Text report(message);
    // "!" sorts before ".", so such an ending stays; back() needs a non-empty text.
    if (!report.empty() && report.back() > u'.') {
        report.push_back(u'.');
    }
    return report;
}

Text WithNewlines(TextView message) {
    Text text;
    text.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] != u'\r') {
            text.push_back(message[i]);
        } else if (i + 1 == message.size() || message[i + 1] != u'\n') {
            // Before "\n" the "\r" is just dropped, as the next pass copies the "\n": "a\r\nb\r"
            // gives "a\nb\n".
            text.push_back(u'\n');
        }
    }
    return text;
}

} // namespace radixel
