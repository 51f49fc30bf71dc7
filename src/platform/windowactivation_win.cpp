#include "platform/windowactivation.h"

#include <windows.h>

namespace radixel::platform {

namespace {

HWND Hwnd(NativeWindow window) {
    return reinterpret_cast<HWND>(window);
}

constexpr UINT kKeepPlaceAndSize = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// Qt on another platform than Windows' own (the tests' offscreen one) has ids that are no
// windows; Qt's calls do it all there.
bool IsNativeWindow(NativeWindow window) {
    return IsWindow(Hwnd(window)) != FALSE;
}

} // namespace

bool RestoreNativeWindow(NativeWindow window) {
    if (!IsNativeWindow(window)) {
        return false;
    }
    ShowWindow(Hwnd(window), SW_RESTORE);
    return true;
}

bool LiftAboveOthers(NativeWindow window) {
    if (!IsNativeWindow(window)) {
        return false;
    }
    SetWindowPos(Hwnd(window), HWND_TOPMOST, 0, 0, 0, 0, kKeepPlaceAndSize);
    SetWindowPos(Hwnd(window), HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlaceAndSize);
    return true;
}

bool ActivateNativeWindow(NativeWindow window) {
    if (!IsNativeWindow(window)) {
        return false;
    }
    SetActiveWindow(Hwnd(window));
    return true;
}

} // namespace radixel::platform
