#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace radixel {

// The desktop id shared by the desktop entry, the metainfo and the icon; Wayland compositors
// match the window to its desktop entry by it.
QString AppId();

// The application's icon for its windows. It offers the window system the sizes a title bar, a
// taskbar and a window switcher show (16 to 64 pixels) and draws any other size from the
// nearest rendered one; each rendered size is read the first time it is drawn.
QIcon AppIcon();

// One rendered size of the icon, as its PNG file holds it.
QImage AppIconImage(int size);

} // namespace radixel
