#pragma once

#include <QString>

namespace radixel::platform {

// Written on standard error, the one place a window-less copy, or a window that cannot show
// it, can say what went wrong with the single-instance marker.
void ReportMarkerFault(const QString& text);

} // namespace radixel::platform
