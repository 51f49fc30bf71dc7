#pragma once

#include <cstdint>

// What WM_RESTOREAPP does to a window beyond Qt's own calls. Each returns false where the
// windowing system needs nothing more than Qt's showNormal(), raise() and activateWindow().
namespace radixel::platform {

using NativeWindow = std::uintptr_t;

// ShowWindow(window, SW_RESTORE).
bool RestoreNativeWindow(NativeWindow window);
// Top-most and back at once: above every window without staying there.
bool LiftAboveOthers(NativeWindow window);
// SetActiveWindow(window).
bool ActivateNativeWindow(NativeWindow window);

} // namespace radixel::platform
