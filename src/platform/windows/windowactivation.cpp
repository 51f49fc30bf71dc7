#include "platform/windowactivation.h"

#include <array>
#include <string_view>
#include <windows.h>

namespace radixel::platform {

namespace {

HWND Hwnd(NativeWindow window) {
    return reinterpret_cast<HWND>(window);
}

constexpr UINT kKeepPlaceAndSize = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// Qt on another platform than Windows' own (the tests' offscreen one) has ids that are no
// windows of ours, though a small one may pass for a handle; Qt's calls do it all there. The
// windows Qt makes are of this process and of its "Qt...QWindow..." classes.
bool IsNativeWindow(NativeWindow window) {
    const HWND hwnd = Hwnd(window);
    DWORD process = 0;
    if (IsWindow(hwnd) == FALSE || GetWindowThreadProcessId(hwnd, &process) == 0 ||
        process != GetCurrentProcessId()) {
        return false;
    }
    std::array<wchar_t, 256> name{};
    const int length = GetClassNameW(hwnd, name.data(), static_cast<int>(name.size()));
    const std::wstring_view className(name.data(), static_cast<std::size_t>(length));
    return className.starts_with(L"Qt") && className.find(L"QWindow") != std::wstring_view::npos;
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

namespace radixel::platform {

// WM_RESTOREAPP carries no token on Windows; SetForegroundWindow in the second copy hands over
// the right to take the focus.
bool ActivateWithToken(QWindow& /*window*/, const ActivationTokens& /*tokens*/) {
    return false;
}

} // namespace radixel::platform
