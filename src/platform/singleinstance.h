#pragma once

#include "platform/restoremessage.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

// One running copy of the program per user and graphical session. The marker tells whether a copy
// runs; the running copy's window is reached through it and asked to come forward with
// WM_RESTOREAPP.
//
// Linux: the marker is an exclusive flock() on "<name>-<session>.lock", where <session> stands for
// the display the copy shows on, in the user's runtime directory (XDG_RUNTIME_DIR when it is the
// user's own with mode 0700, else a private 0700 directory). The kernel drops the lock when the
// process ends, however it ends. The copy that takes it listens at once on the local socket
// "<name>-<session>" beside it, open to the same user only, so that copies started right after it
// find it even before its window exists; connections wait in the queue until its event loop runs.
// While it runs it puts the lock file and the socket back when they are removed or replaced.
// Windows: a named file mapping in the session's namespace, FindWindowW and PostMessageW.
//
// The marker's body is shared (instancemarker.cpp); the rest is platform/linux/ (the runtime
// directory and session, the lookup, the listener) and platform/windows/.
namespace radixel::platform {

class InstanceMarker {
public:
    // What the system gives: a file descriptor on Linux, a HANDLE on Windows.
    using Handle = std::intptr_t;
    // Neither a descriptor nor a handle: what a moved-from marker holds.
    static constexpr Handle kNoHandle = -1;

    // The listening socket, when given, is already bound to listenName and listening.
    InstanceMarker(Handle handle, bool owner, QString listenName, Handle listenSocket = kNoHandle);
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
    // The marker itself: the locked file on Linux, the mapping on Windows.
    Handle MarkerHandle() const noexcept { return handle_; }
    // Hands the listening socket over (to RestoreListener); kNoHandle when there is none.
    Handle TakeListenSocket() noexcept;

private:
    void Release() noexcept;
    // close() on Linux, CloseHandle on Windows.
    static void CloseSystemHandle(Handle handle) noexcept;

    Handle handle_;
    bool owner_;
    QString listenName_;
    Handle listenSocket_;
};

// The window of the copy that runs already.
class RunningWindow {
public:
    virtual ~RunningWindow() = default;
    // PostMessageW(window, WM_RESTOREAPP, 0, 0); on Linux with the launcher's activation tokens.
    virtual bool PostRestoreApp() = 0;
    // SetForegroundWindow(window). Under X11 the running copy raises and activates itself.
    virtual void SetForeground() = 0;
};

// The marker could not be created; the message is the system's text for the error, in the
// user's language.
struct MarkerFailure {
    QString message;
};

using InstanceLookup = std::variant<InstanceMarker, std::unique_ptr<RunningWindow>, MarkerFailure>;

// Creates or opens the marker; gives the running copy's window when another copy holds it and
// answers, the marker otherwise. Needs no QCoreApplication, so a second copy ends quickly.
InstanceLookup FindRunningInstance(const QString& title, const QString& markerName);

// The system's text for an error code, as SysErrorMessage gives it, in the language of the
// user's locale whether or not the program has set it yet.
QString SystemErrorText(int code);

// Linux: the name of the marker for the graphical session this copy shows on, so that each
// display has its own running copy: markerName, "-" and a digest of the display's identity
// (WAYLAND_DISPLAY, else DISPLAY without its screen number).
QString SessionMarkerName(const QString& markerName);

// Linux: the most a copy that finds the marker taken gives its holder to answer, so that a frozen
// holder costs about a second. The holder listens within microseconds of taking the lock and
// accepts as soon as its event loop runs.
inline constexpr std::chrono::milliseconds kAnswerDeadline{1000};

// Receives WM_RESTOREAPP in the copy that holds the marker and calls onRestore, with the
// activation tokens the message carried, for a connection that closes after exactly that
// message; every other input is dropped. On Linux it also watches the runtime directory and
// listens again when the socket file is removed or replaced, and takes the lock again when the
// lock file is; what it cannot mend it reports on standard error. Does nothing for a copy that is
// not the owner, and nothing on Windows, where the message arrives at the window itself.
class RestoreListener : public QObject {
    Q_OBJECT

public:
    using OnRestore = std::function<void(const ActivationTokens& tokens)>;

    // Takes the marker's listening socket.
    RestoreListener(InstanceMarker& marker, OnRestore onRestore, QObject* parent = nullptr);
    ~RestoreListener() override;

    // True while a copy started now would reach this one.
    bool IsListening() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace radixel::platform
