/*
 * Uses a named file mapping to tell whether another copy runs, and hands back a marker to hold, a
 * window to wake or a failure text. FindRunningInstance creates or opens the mapping, and searches
 * for a window by title only when the name was already taken. The marker owns the mapping handle,
 * so the name stays taken while some copy holds one. Restore requests are posted straight to the
 * window, so RestoreListener never listens here.
 */
#include "platform/restoremessage.h"
#include "platform/singleinstance.h"

#include <utility>
#include <windows.h>

namespace radixel::platform {

namespace {

class Win32Window final : public RunningWindow {
public:
    explicit Win32Window(HWND window) : window_(window) {}

    // Returns without waiting for the window to handle the message; true means only that it was
    // queued.
    bool PostRestoreApp() override { return PostMessageW(window_, WM_RESTOREAPP, 0, 0) != FALSE; }

    void SetForeground() override { SetForegroundWindow(window_); }

private:
    HWND window_;
};

std::wstring Wide(const QString& text) {
    return text.toStdWString();
}

} // namespace

QString SystemErrorText(int code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text =
        length > 0 ? QString::fromWCharArray(buffer, static_cast<int>(length)) : QString();
    // The system allocated this buffer, so it is freed once text holds a copy; after a failure it
    // is still null, which LocalFree accepts.
    LocalFree(buffer);
    return text.trimmed();
}

InstanceMarker::InstanceMarker(Handle handle, bool owner, QString listenName, Handle listenSocket)
    : handle_(handle), owner_(owner), listenName_(std::move(listenName)),
      listenSocket_(listenSocket) {}

InstanceMarker::InstanceMarker(InstanceMarker&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), owner_(std::exchange(other.owner_, false)),
      listenName_(std::move(other.listenName_)),
      listenSocket_(std::exchange(other.listenSocket_, -1)) {}

InstanceMarker& InstanceMarker::operator=(InstanceMarker&& other) noexcept {
    if (this != &other) {
        // Closes the handle held so far, which the next line would otherwise leak.
        Release();
        handle_ = std::exchange(other.handle_, 0);
        owner_ = std::exchange(other.owner_, false);
        listenName_ = std::move(other.listenName_);
        listenSocket_ = std::exchange(other.listenSocket_, -1);
    }
    return *this;
}

// The window itself receives WM_RESTOREAPP; there is no socket.
InstanceMarker::Handle InstanceMarker::TakeListenSocket() noexcept {
    return std::exchange(listenSocket_, -1);
}

InstanceMarker::~InstanceMarker() {
    Release();
}

// The mapping lives as long as the process; the system closes it at exit as well.
void InstanceMarker::Release() noexcept {
    if (handle_ != 0) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = 0;
    }
}

InstanceLookup FindRunningInstance(const QString& title, const QString& markerName) {
    const std::wstring name = Wide(markerName);
    const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 32, name.c_str());
    if (mapping == nullptr) {
        return MarkerFailure{SystemErrorText(static_cast<int>(GetLastError()))};
    }
    // Creation also succeeds for a taken name, so only the last error tells the cases apart; read
    // it before another call replaces it.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    InstanceMarker marker(reinterpret_cast<InstanceMarker::Handle>(mapping), !existed, QString());
    if (existed) {
        const std::wstring windowName = Wide(title);
        if (HWND window = FindWindowW(nullptr, windowName.c_str()); window != nullptr) {
            // Leaving here destroys marker and closes this copy's handle. Without a window, the
            // marker is returned with owner false instead.
            return std::make_unique<Win32Window>(window);
        }
    }
    return marker;
}

struct RestoreListener::Impl {};

RestoreListener::RestoreListener(InstanceMarker& marker, OnRestore onRestore, QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>()) {
    // The window receives WM_RESTOREAPP in its own nativeEvent.
    Q_UNUSED(marker)
    Q_UNUSED(onRestore)
}

RestoreListener::~RestoreListener() = default;

bool RestoreListener::IsListening() const {
    return false;
}

} // namespace radixel::platform
