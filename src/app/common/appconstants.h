#pragma once

#include <QStringView>

namespace radixel {

// Both texts come from the build (cmake/RadixelFacts.cmake), which gives them to the test
// scripts as well.

// The application title: the main window's caption, the title of the error report and the
// window name a second copy looks for.
inline constexpr QStringView AppTitle = u"" RADIXEL_APP_TITLE;

// The name of the marker that tells a second copy that one runs already.
inline constexpr QStringView InstanceMapName = u"" RADIXEL_INSTANCE_MARKER;

} // namespace radixel
