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

// Activates the shown window with the token a launcher gave the copy that asked for it: on
// Wayland xdg_activation_v1.activate with the XDG activation token, which a compositor honours
// although this copy has not had the focus; on X11 _NET_ACTIVE_WINDOW with the time of the
// startup id, after which its startup notification is ended. False when there is no token for
// the windowing system Qt runs on, or it offers no way to use one.
bool ActivateWithToken(QWindow& window, const ActivationTokens& tokens);

} // namespace radixel::platform
