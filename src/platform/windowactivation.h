#pragma once

#include "platform/restoremessage.h"

#include <cstdint>

class QWindow;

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

// Activates the shown window with the token a launcher gave the copy that asked for it:
// xdg_activation_v1.activate with the XDG activation token, which a Wayland compositor honours
// although this copy has not had the focus. False when there is no such token, Qt does not run
// on Wayland, or the compositor offers no activation; the caller then asks as Qt does. The X11
// startup id is carried but not used.
bool ActivateWithToken(QWindow& window, const ActivationTokens& tokens);

} // namespace radixel::platform
