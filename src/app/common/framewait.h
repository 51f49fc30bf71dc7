#pragma once

#include <functional>

class QWidget;

namespace radixel {

// Runs `framed` once the window manager has framed the window just shown (its frame geometry
// differs from its geometry): the frame is known only then, and on a slow start it may come
// after the first paint. Looks now and again every 20 ms for about a second; a window manager
// may draw no frame at all, and then `framed` never runs. Nothing runs once the window is gone.
void WhenFramed(QWidget& window, std::function<void()> framed);

} // namespace radixel
