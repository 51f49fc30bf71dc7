#include "platform/restoremessage.h"
#include "platform/singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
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

namespace radixel::platform {

namespace {

// A peer that has not sent its message by then is dropped, so idle connections cannot pile up;
// beyond the limit the one waiting longest makes room for the newest.
constexpr int kClientTimeoutMs = 1000;
constexpr std::size_t kMaxClients = 32;
constexpr int kBacklog = SOMAXCONN;
// How long a copy that finds the marker taken keeps trying to reach its holder, which listens
// within microseconds of taking it.
constexpr int kConnectTries = 10;
constexpr auto kConnectPause = std::chrono::milliseconds(10);
constexpr int kQueueFullTries = 100;

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) noexcept : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const noexcept { return fd_; }
    int release() noexcept { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The user's runtime directory: XDG_RUNTIME_DIR, else "<TMPDIR or /tmp>/radixel-<uid>", created
// 0700 and refused unless it is a directory of this user that nobody else may enter.
int RuntimeDirectory(std::string& dir) {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && xdg[0] == '/') {
        dir = xdg;
        return 0;
    }
    const char* tmp = std::getenv("TMPDIR");
    dir = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    dir += "/radixel-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) == 0) {
        return 0;
    }
    if (errno != EEXIST) {
        return errno;
    }
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0) {
        return errno;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        return EACCES;
    }
    return 0;
}

class SocketWindow final : public RunningWindow {
public:
    explicit SocketWindow(UniqueFd socket) : socket_(std::move(socket)) {}

    bool PostRestoreApp() override {
        const RestoreMessageBytes message = EncodeRestoreMessage();
        const ssize_t sent = ::send(socket_.get(), message.data(), message.size(), MSG_NOSIGNAL);
        // The end of the connection completes the message.
        ::shutdown(socket_.get(), SHUT_WR);
        return sent == static_cast<ssize_t>(message.size());
    }

    void SetForeground() override {}

private:
    UniqueFd socket_;
};

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// Connects: a listener that is gone or has never started refuses at once; a busy one is given
// up to a second.
UniqueFd ConnectTo(const std::string& path) {
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        return UniqueFd();
    }
    const sockaddr_un address = SocketAddress(path);
    // EAGAIN: the listener is there but its queue is full; wait a little for room.
    for (int attempt = 0; attempt < kQueueFullTries; ++attempt) {
        int rc = 0;
        do {
            rc = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address),
                           sizeof address);
        } while (rc != 0 && errno == EINTR);
        if (rc == 0) {
            return socket;
        }
        if (errno != EAGAIN) {
            break;
        }
        std::this_thread::sleep_for(kConnectPause);
    }
    return UniqueFd();
}

// Binds and listens on the socket of the marker's holder, open to this user only (the mode is
// fixed at bind). Whatever socket file is there belongs to a copy that has ended.
UniqueFd Listen(const std::string& path) {
    ::unlink(path.c_str());
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) {
        return UniqueFd();
    }
    const sockaddr_un address = SocketAddress(path);
    const mode_t mask = ::umask(0177);
    const int bound =
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(mask);
    if (bound != 0 || ::listen(socket.get(), kBacklog) != 0) {
        return UniqueFd();
    }
    return socket;
}

} // namespace

QString SystemErrorText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

InstanceMarker::InstanceMarker(Handle handle, bool owner, QString listenName, Handle listenSocket)
    : handle_(handle), owner_(owner), listenName_(std::move(listenName)),
      listenSocket_(listenSocket) {}

InstanceMarker::InstanceMarker(InstanceMarker&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), owner_(std::exchange(other.owner_, false)),
      listenName_(std::move(other.listenName_)),
      listenSocket_(std::exchange(other.listenSocket_, -1)) {}

InstanceMarker& InstanceMarker::operator=(InstanceMarker&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, -1);
        owner_ = std::exchange(other.owner_, false);
        listenName_ = std::move(other.listenName_);
        listenSocket_ = std::exchange(other.listenSocket_, -1);
    }
    return *this;
}

InstanceMarker::Handle InstanceMarker::TakeListenSocket() noexcept {
    return std::exchange(listenSocket_, -1);
}

InstanceMarker::~InstanceMarker() {
    Release();
}

void InstanceMarker::Release() noexcept {
    for (Handle* fd : {&handle_, &listenSocket_}) {
        if (*fd >= 0) {
            ::close(static_cast<int>(*fd));
            *fd = -1;
        }
    }
}

InstanceLookup FindRunningInstance(const QString& title, const QString& markerName) {
    // The socket belongs to the marker, so the window title is not needed to find the copy.
    Q_UNUSED(title)
    std::string dir;
    if (const int error = RuntimeDirectory(dir); error != 0) {
        return MarkerFailure{SystemErrorText(error)};
    }
    const std::string base = dir + '/' + markerName.toStdString();
    if (base.size() >= sizeof(sockaddr_un::sun_path)) {
        return MarkerFailure{SystemErrorText(ENAMETOOLONG)};
    }
    const std::string lockPath = base + ".lock";
    UniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0) {
        return MarkerFailure{SystemErrorText(errno)};
    }
    int rc = 0;
    do {
        rc = ::flock(lock.get(), LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    const QString socketPath = QString::fromStdString(base);
    if (rc == 0) {
        UniqueFd listening = Listen(base);
        return InstanceMarker(lock.release(), true, socketPath, listening.release());
    }
    if (errno != EWOULDBLOCK) {
        return MarkerFailure{SystemErrorText(errno)};
    }
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        if (UniqueFd socket = ConnectTo(base); socket.get() >= 0) {
            return std::make_unique<SocketWindow>(std::move(socket));
        }
        std::this_thread::sleep_for(kConnectPause);
    }
    return InstanceMarker(-1, false, socketPath);
}

struct RestoreListener::Impl {
    std::function<void()> onRestore;
    std::deque<QPointer<QLocalSocket>> clients; // oldest first
    // Last, so that the sockets it owns go before the fields their handlers use.
    QLocalServer server;

    void Accept();
    void Serve(QLocalSocket* client, RestoreMessageReader& reader);
    void Ended(QLocalSocket* client, RestoreMessageReader& reader);
    void Close(QLocalSocket* client);
};

void RestoreListener::Impl::Accept() {
    while (QLocalSocket* client = server.nextPendingConnection()) {
        while (clients.size() >= kMaxClients) {
            if (QLocalSocket* oldest = clients.front()) {
                Close(oldest);
            } else {
                clients.pop_front();
            }
        }
        clients.push_back(client);
        // The reader lives as long as the connections below, that is, as the socket.
        auto reader = std::make_shared<RestoreMessageReader>();
        QObject::connect(client, &QLocalSocket::readyRead, client,
                         [this, client, reader] { Serve(client, *reader); });
        QObject::connect(client, &QLocalSocket::disconnected, client,
                         [this, client, reader] { Ended(client, *reader); });
        QTimer::singleShot(kClientTimeoutMs, client, [this, client] { Close(client); });
        Serve(client, *reader);
    }
}

void RestoreListener::Impl::Serve(QLocalSocket* client, RestoreMessageReader& reader) {
    // One byte past the message is enough to see that the input is oversized.
    char chunk[kRestoreMessageSize + 1];
    qint64 got = 0;
    while (reader.state() != RestoreMessageReader::State::Rejected &&
           (got = client->read(chunk, sizeof chunk)) > 0) {
        reader.Feed({reinterpret_cast<const std::uint8_t*>(chunk), static_cast<std::size_t>(got)});
    }
    if (reader.state() == RestoreMessageReader::State::Rejected) {
        Close(client);
    }
}

// The peer has closed its end: it sent what it had to send.
void RestoreListener::Impl::Ended(QLocalSocket* client, RestoreMessageReader& reader) {
    Serve(client, reader);
    const bool restore = reader.Finish() == RestoreMessageReader::State::Restore;
    Close(client);
    if (restore) {
        onRestore();
    }
}

// Ends a connection from this side; none of its handlers runs after this.
void RestoreListener::Impl::Close(QLocalSocket* client) {
    std::erase_if(clients, [client](const QPointer<QLocalSocket>& c) {
        return c.isNull() || c.data() == client;
    });
    QObject::disconnect(client, nullptr, nullptr, nullptr);
    // Deleted later, not closed here: this may run inside one of the socket's own signals.
    client->deleteLater();
}

RestoreListener::RestoreListener(InstanceMarker& marker, std::function<void()> onRestore,
                                 QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>()) {
    impl_->onRestore = std::move(onRestore);
    const InstanceMarker::Handle socket = marker.TakeListenSocket();
    if (!marker.IsOwner() || socket < 0) {
        return;
    }
    QLocalServer& server = impl_->server;
    // The socket was made open to this user only when it was bound.
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (server.listen(static_cast<qintptr>(socket))) {
        connect(&server, &QLocalServer::newConnection, &server,
                [impl = impl_.get()] { impl->Accept(); });
    } else {
        ::close(static_cast<int>(socket));
    }
}

RestoreListener::~RestoreListener() = default;

bool RestoreListener::IsListening() const {
    return impl_->server.isListening();
}

} // namespace radixel::platform
