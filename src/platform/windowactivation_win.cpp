#include "platform/windowactivation.h"

#include <windows.h>

namespace radixel::platform {

namespace {

HWND Hwnd(NativeWindow window) {
    return reinterpret_cast<HWND>(window);
}

constexpr UINT kKeepPlaceAndSize = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

} // namespace

bool RestoreNativeWindow(NativeWindow window) {
    ShowWindow(Hwnd(window), SW_RESTORE);
    return true;
}

bool LiftAboveOthers(NativeWindow window) {
    SetWindowPos(Hwnd(window), HWND_TOPMOST, 0, 0, 0, 0, kKeepPlaceAndSize);
    SetWindowPos(Hwnd(window), HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlaceAndSize);
    return true;
}

bool ActivateNativeWindow(NativeWindow window) {
    SetActiveWindow(Hwnd(window));
    return true;
}

} // namespace radixel::platform
