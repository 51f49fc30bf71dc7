#include "engine/converterror.h"

namespace radixel {

ConvertError::ConvertError(Text message)
    : std::runtime_error(ToUtf8(message)), message_(std::move(message)) {}

Text ReportText(TextView message) {
    Text report(message);
    if (!report.empty() && report.back() > u'.') {
        report.push_back(u'.');
    }
    return report;
}

} // namespace radixel
