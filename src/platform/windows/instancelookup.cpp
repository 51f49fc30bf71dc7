#include "platform/restoremessage.h"
#include "platform/singleinstance.h"

#include <string>
#include <windows.h>

// The marker is a named file mapping; the running copy's window is found by its title.
namespace radixel::platform {

namespace {

class Win32Window final : public RunningWindow {
public:
    explicit Win32Window(HWND window) : window_(window) {}

    bool PostRestoreApp() override { return PostMessageW(window_, WM_RESTOREAPP, 0, 0) != FALSE; }

    void SetForeground() override { SetForegroundWindow(window_); }

private:
    HWND window_;
};

std::wstring Wide(const QString& text) {
    return text.toStdWString();
}

} // namespace

// The mapping lives as long as the process; the system closes it at exit as well.
void InstanceMarker::CloseSystemHandle(Handle handle) noexcept {
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

InstanceLookup FindRunningInstance(const QString& title, const QString& markerName) {
    const std::wstring name = Wide(markerName);
    const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 32, name.c_str());
    if (mapping == nullptr) {
        return MarkerFailure{SystemErrorText(static_cast<int>(GetLastError()))};
    }
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    InstanceMarker marker(reinterpret_cast<InstanceMarker::Handle>(mapping), !existed, QString());
    if (existed) {
        const std::wstring windowName = Wide(title);
        if (HWND window = FindWindowW(nullptr, windowName.c_str()); window != nullptr) {
            return std::make_unique<Win32Window>(window);
        }
    }
    return marker;
}

} // namespace radixel::platform
