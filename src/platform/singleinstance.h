#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

// One running copy of the program at a time. The marker tells whether a copy runs; the running
// copy's window is reached through it and asked to come forward with WM_RESTOREAPP.
//
// Linux: the marker is an exclusive flock() on "<name>.lock" in the user's runtime directory
// (XDG_RUNTIME_DIR, else a private 0700 directory), which the kernel drops when the process ends,
// however it ends. The copy that takes it listens at once on the local socket "<name>" beside
// it, open to the same user only, so that copies started right after it find it even before its
// window exists; connections wait in the queue until its event loop runs. Windows: a named file
// mapping, FindWindowW and PostMessageW.
namespace radixel::platform {

class InstanceMarker {
public:
    // What the system gives: a file descriptor on Linux, a HANDLE on Windows.
    using Handle = std::intptr_t;

    // The listening socket, when given, is already bound to listenName and listening.
    InstanceMarker(Handle handle, bool owner, QString listenName, Handle listenSocket = -1);
    InstanceMarker(InstanceMarker&& other) noexcept;
    InstanceMarker& operator=(InstanceMarker&& other) noexcept;
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;
    ~InstanceMarker();

    // False for a copy that found the marker held but nobody answering (the first copy has no
    // window yet): it runs as a normal copy and leaves the socket to the marker's holder.
    bool IsOwner() const noexcept { return owner_; }
    // Where the owner listens for WM_RESTOREAPP (unused on Windows, where the window gets it).
    const QString& ListenName() const noexcept { return listenName_; }
    // Hands the listening socket over (to RestoreListener); -1 when there is none.
    Handle TakeListenSocket() noexcept;

private:
    void Release() noexcept;

    Handle handle_;
    bool owner_;
    QString listenName_;
    Handle listenSocket_;
};

// The window of the copy that runs already.
class RunningWindow {
public:
    virtual ~RunningWindow() = default;
    // PostMessageW(window, WM_RESTOREAPP, 0, 0).
    virtual bool PostRestoreApp() = 0;
    // SetForegroundWindow(window). Under X11 the running copy raises and activates itself.
    virtual void SetForeground() = 0;
};

// The marker could not be created; the message is the system's text for the error.
struct MarkerFailure {
    QString message;
};

using InstanceLookup = std::variant<InstanceMarker, std::unique_ptr<RunningWindow>, MarkerFailure>;

// Creates or opens the marker; gives the running copy's window when another copy holds it and
// answers, the marker otherwise. Needs no QCoreApplication, so a second copy ends quickly.
InstanceLookup FindRunningInstance(const QString& title, const QString& markerName);

// The system's text for an error code, as SysErrorMessage gives it.
QString SystemErrorText(int code);

// Receives WM_RESTOREAPP in the copy that holds the marker and calls onRestore for a
// connection that closes after exactly that message; every other input is dropped. Does nothing for
// a copy that is not the owner, and nothing on Windows, where the message arrives at the window
// itself.
class RestoreListener : public QObject {
    Q_OBJECT

public:
    // Takes the marker's listening socket.
    RestoreListener(InstanceMarker& marker, std::function<void()> onRestore,
                    QObject* parent = nullptr);
    ~RestoreListener() override;

    bool IsListening() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace radixel::platform
