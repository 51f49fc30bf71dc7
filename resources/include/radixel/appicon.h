#pragma once

#include <QIcon>
#include <QString>

namespace radixel {

// The desktop id shared by the desktop entry, the metainfo and the icon; Wayland compositors
// match the window to its desktop entry by it.
QString AppId();

// The application's icon with every rendered size, for the title bars and the taskbar.
QIcon AppIcon();

} // namespace radixel
