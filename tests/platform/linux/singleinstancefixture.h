#pragma once

// What the tests of the Linux single instance share: a runtime directory of their own per test,
// the environment put back after it, the warnings it wrote, and helpers that play the other
// copies and peers.
#include "platform/restoremessage.h"
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace radixel::platform {

inline const QString kTitle = QStringLiteral("Radixel");
inline const QString kMarker = QStringLiteral("RadixelTestMarker");

inline QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "platform_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

inline QByteArray Local(const QString& path) {
    return path.toLocal8Bit();
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) {
            saved_ = value;
        }
    }
    ~EnvGuard() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// Collects what the code under test writes with qWarning, while it lives.
class Warnings {
public:
    Warnings() : previous_(qInstallMessageHandler(&Warnings::Collect)) { Log().clear(); }
    ~Warnings() { qInstallMessageHandler(previous_); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;

    bool Contains(const QString& part) const { return Log().filter(part).size() > 0; }
    qsizetype Count() const { return Log().size(); }

private:
    static QStringList& Log() {
        static QStringList log;
        return log;
    }
    static void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) {
            Log().push_back(text);
        }
    }
    QtMessageHandler previous_;
};

// Each test gets a runtime directory of its own, on display :0, in the C locale.
class SingleInstance : public testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(dir_.isValid());
        ::setenv("XDG_RUNTIME_DIR", Local(dir_.path()).constData(), 1);
        ::setenv("DISPLAY", ":0", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("LC_ALL", "C", 1);
        ::unsetenv("XDG_ACTIVATION_TOKEN");
        ::unsetenv("DESKTOP_STARTUP_ID");
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    // The socket of this session's marker; the lock is beside it with ".lock".
    QString Base() const { return Path(SessionMarkerName(kMarker)); }
    QString Lock() const { return Base() + QStringLiteral(".lock"); }
    // "<TMPDIR>/radixel-<uid>" with TMPDIR in the test's directory.
    QString UseFallback() const {
        ::setenv("TMPDIR", Local(dir_.path()).constData(), 1);
        return dir_.filePath(QStringLiteral("radixel-%1").arg(static_cast<qulonglong>(::getuid())));
    }

    // Processes events until the condition holds or five seconds pass.
    static bool WaitFor(const std::function<bool()>& condition) {
        const QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return condition();
    }

    // Lets the listener handle whatever has arrived.
    static void Settle() {
        const QDeadlineTimer deadline(200);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    EnvGuard xdg_{"XDG_RUNTIME_DIR"};
    EnvGuard tmp_{"TMPDIR"};
    EnvGuard display_{"DISPLAY"};
    EnvGuard wayland_{"WAYLAND_DISPLAY"};
    EnvGuard lcAll_{"LC_ALL"};
    EnvGuard locPath_{"LOCPATH"};
    EnvGuard language_{"LANGUAGE"};
    EnvGuard activationToken_{"XDG_ACTIVATION_TOKEN"};
    EnvGuard startupId_{"DESKTOP_STARTUP_ID"};
    QTemporaryDir dir_;
};

inline InstanceMarker TakeMarker() {
    InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    EXPECT_TRUE(std::holds_alternative<InstanceMarker>(lookup));
    if (!std::holds_alternative<InstanceMarker>(lookup)) {
        return InstanceMarker(-1, false, QString());
    }
    return std::get<InstanceMarker>(std::move(lookup));
}

// A second start: it must find the running copy and hand it the message.
inline bool SecondStartRestores() {
    InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    auto* window = std::get_if<std::unique_ptr<RunningWindow>>(&lookup);
    return window != nullptr && (*window)->PostRestoreApp();
}

// Whether a listener takes connections at path now; the empty connection it leaves is dropped
// as garbage.
inline bool Answers(const QString& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Local(path).constData(), sizeof address.sun_path - 1);
    const bool connected =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

// Whether some open file holds the lock at path.
inline bool IsLocked(const QString& path) {
    const int fd = ::open(Local(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

inline void BindStaleSocket(const QString& path) {
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Local(path).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
}

inline void MakeDirectoryWithAFile(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path));
    QFile file(path + QStringLiteral("/keep"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

inline void MakeFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A child process that takes the marker (and so listens) but never runs an event loop; it tells
// the parent once it holds the marker.
class ChildOwner {
public:
    explicit ChildOwner(std::chrono::milliseconds lifetime = std::chrono::milliseconds(0)) {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
            const auto* marker = std::get_if<InstanceMarker>(&lookup);
            const char state = (marker != nullptr && marker->IsOwner()) ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(ready[1], &state, 1);
            if (lifetime.count() > 0) {
                ::usleep(static_cast<useconds_t>(lifetime.count() * 1000));
                ::_exit(0);
            }
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char state = 0;
        owner_ = pid_ > 0 && ::read(ready[0], &state, 1) == 1 && state == 'y';
        ::close(ready[0]);
    }
    ~ChildOwner() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    ChildOwner(const ChildOwner&) = delete;
    ChildOwner& operator=(const ChildOwner&) = delete;

    bool IsOwner() const { return owner_; }
    pid_t Pid() const { return pid_; }
    // Waits for a child with a lifetime to end by itself.
    bool Ended() {
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ended;
    }

private:
    pid_t pid_ = -1;
    bool owner_ = false;
};

} // namespace radixel::platform
