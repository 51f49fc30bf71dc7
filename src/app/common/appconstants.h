#pragma once

#include <QStringView>

namespace radixel {

// The application title: the main window's caption, the title of the error report and the
// window name a second copy looks for.
inline constexpr QStringView AppTitle = u"Radixel";

// The name of the marker that tells a second copy that one runs already.
inline constexpr QStringView InstanceMapName = u"RadixelMapTorvel";

} // namespace radixel
