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

// Activates the shown window with the token a launcher gave the copy that asked for it. On
// Wayland, xdg_activation_v1.activate with the XDG activation token, which a compositor honours
// although this copy has not had the focus. On X11 (Qt's xcb platform, XWayland included), the
// startup id ends that launch's startup notification, and its "_TIME" suffix, when it has one,
// is the user time of the _NET_ACTIVE_WINDOW request, which the window manager weighs as the
// launch's. False when neither applies: no token, no activation offered, or an X11 id without a
// time; the caller then asks as Qt does.
bool ActivateWithToken(QWindow& window, const ActivationTokens& tokens);

} // namespace radixel::platform
