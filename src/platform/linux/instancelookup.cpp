#include "platform/linux/instancelookup.h"

#include "platform/linux/runtimedirectory.h"
#include "platform/linux/systemerror.h"
#include "platform/restoremessage.h"
#include "platform/singleinstance.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Taking the marker, or reaching the copy that holds it.
namespace radixel::platform {

namespace {

constexpr int kBacklog = SOMAXCONN;
constexpr auto kConnectPause = std::chrono::milliseconds(10);

class SocketWindow final : public RunningWindow {
public:
    explicit SocketWindow(UniqueFd socket) : socket_(std::move(socket)) {}

    bool PostRestoreApp() override {
        // The launcher's tokens let the running copy take the focus it would not get by asking.
        const std::vector<std::uint8_t> message =
            EncodeRestoreMessage(ActivationTokensFromEnvironment());
        const ssize_t sent = ::send(socket_.get(), message.data(), message.size(), MSG_NOSIGNAL);
        // The end of the connection completes the message.
        ::shutdown(socket_.get(), SHUT_WR);
        return sent == static_cast<ssize_t>(message.size());
    }

    void SetForeground() override {}

private:
    UniqueFd socket_;
};

// A running copy that listens but takes no connection (stopped, or hung with its queue full):
// there is a window, so this copy must not open another, but the message cannot be delivered.
class UnansweringWindow final : public RunningWindow {
public:
    bool PostRestoreApp() override { return false; }
    void SetForeground() override {}
};

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// One attempt to connect, without waiting: a listener with room in its queue takes the
// connection at once even if it is not running. On failure error holds the reason, EAGAIN
// when the listener is there but its queue is full.
UniqueFd TryConnect(const std::string& path, int& error) {
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        error = errno;
        return UniqueFd();
    }
    const sockaddr_un address = SocketAddress(path);
    int rc = 0;
    do {
        rc = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        error = errno;
        return UniqueFd();
    }
    return socket;
}

// Clears the socket's name of whatever holds it: the socket of a copy that has ended, or
// anything else put there. The runtime directory is this user's alone, so nothing in it belongs
// to someone else; a directory that is not empty is moved aside rather than deleted.
void ClearSocketPath(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        ::unlink(path.c_str());
    } else if (::rmdir(path.c_str()) != 0) {
        const std::string aside = path + ".moved-" + std::to_string(info.st_ino);
        ::rename(path.c_str(), aside.c_str());
    }
}

InstanceMarker Owner(UniqueFd lock, const std::string& base) {
    int error = 0;
    UniqueFd listening = Listen(base, error);
    // A marker without a socket still belongs to this copy; its listener tries again.
    return InstanceMarker(lock.release(), true, QString::fromStdString(base), listening.release());
}

// The marker is held: reach its holder within kAnswerDeadline, or become the holder if it ends
// meanwhile.
InstanceLookup ReachHolder(UniqueFd lock, const std::string& base) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
    int error = 0;
    for (;;) {
        if (UniqueFd socket = TryConnect(base, error); socket.get() >= 0) {
            return std::make_unique<SocketWindow>(std::move(socket));
        }
        if (TryLock(lock.get()) == 0) {
            return Owner(std::move(lock), base);
        }
        if (std::chrono::steady_clock::now() + kConnectPause >= deadline) {
            break;
        }
        std::this_thread::sleep_for(kConnectPause);
    }
    const QString path = QString::fromStdString(base);
    if (error == EAGAIN) {
        ReportMarkerFault(
            QStringLiteral("запущенная копия не принимает соединений на %1; новое окно не "
                           "открыто.")
                .arg(path));
        return std::make_unique<UnansweringWindow>();
    }
    // As when the holder has no window yet: this copy runs on its own, without the socket.
    ReportMarkerFault(QStringLiteral("запущенная копия не слушает %1 (%2); открыто ещё одно окно.")
                          .arg(path, SystemErrorText(error)));
    return InstanceMarker(InstanceMarker::kNoHandle, false, path);
}

} // namespace

int TryLock(int fd) {
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

UniqueFd OpenLockFile(const std::string& path) {
    return UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
}

UniqueFd Listen(const std::string& path, int& error) {
    ClearSocketPath(path);
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        error = errno;
        return UniqueFd();
    }
    const sockaddr_un address = SocketAddress(path);
    const mode_t mask = ::umask(0177);
    const int bound =
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    error = errno;
    ::umask(mask);
    if (bound != 0) {
        return UniqueFd();
    }
    if (::listen(socket.get(), kBacklog) != 0) {
        error = errno;
        return UniqueFd();
    }
    return socket;
}

void InstanceMarker::CloseSystemHandle(Handle handle) noexcept {
    ::close(static_cast<int>(handle));
}

InstanceLookup FindRunningInstance(const QString& title, const QString& markerName) {
    // The socket belongs to the marker, so the window title is not needed to find the copy.
    Q_UNUSED(title)
    std::string dir;
    if (const int error = RuntimeDirectory(dir); error != 0) {
        return MarkerFailure{SystemErrorText(error)};
    }
    const std::string base = dir + '/' + SessionMarkerName(markerName).toStdString();
    // The lock's name is longer than the socket's, which must fit in an address.
    if (base.size() >= sizeof(sockaddr_un::sun_path)) {
        return MarkerFailure{SystemErrorText(ENAMETOOLONG)};
    }
    UniqueFd lock = OpenLockFile(base + ".lock");
    if (lock.get() < 0) {
        return MarkerFailure{SystemErrorText(errno)};
    }
    const int locked = TryLock(lock.get());
    if (locked == 0) {
        return Owner(std::move(lock), base);
    }
    if (locked != EWOULDBLOCK) {
        return MarkerFailure{SystemErrorText(locked)};
    }
    return ReachHolder(std::move(lock), base);
}

} // namespace radixel::platform
