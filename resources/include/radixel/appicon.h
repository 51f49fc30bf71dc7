#pragma once

#include <QIcon>

namespace radixel {

// The application's icon with every rendered size, for the title bars and the taskbar.
QIcon AppIcon();

} // namespace radixel
