#include "restoremessage.h"
#include "singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace radixel::platform {

namespace {

// A peer that has not sent its message by then is dropped, so idle connections cannot pile up.
constexpr int kClientTimeoutMs = 2000;
constexpr int kMaxClients = 8;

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
        return sent == static_cast<ssize_t>(message.size());
    }

    void SetForeground() override {}

private:
    UniqueFd socket_;
};

// Connects without waiting: a listener that is gone or has never started refuses at once.
UniqueFd ConnectTo(const std::string& path) {
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        return UniqueFd();
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int rc = 0;
    do {
        rc = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    // EAGAIN: the listener is there but its queue is full; it is alive, so it counts as found.
    if (rc != 0 && errno != EAGAIN) {
        return UniqueFd();
    }
    return socket;
}

} // namespace

QString SystemErrorText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

InstanceMarker::InstanceMarker(Handle handle, bool owner, QString listenName)
    : handle_(handle), owner_(owner), listenName_(std::move(listenName)) {}

InstanceMarker::InstanceMarker(InstanceMarker&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), owner_(std::exchange(other.owner_, false)),
      listenName_(std::move(other.listenName_)) {}

InstanceMarker& InstanceMarker::operator=(InstanceMarker&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, -1);
        owner_ = std::exchange(other.owner_, false);
        listenName_ = std::move(other.listenName_);
    }
    return *this;
}

InstanceMarker::~InstanceMarker() {
    Release();
}

void InstanceMarker::Release() noexcept {
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
        handle_ = -1;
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
        return InstanceMarker(lock.release(), true, socketPath);
    }
    if (errno != EWOULDBLOCK) {
        return MarkerFailure{SystemErrorText(errno)};
    }
    if (UniqueFd socket = ConnectTo(base); socket.get() >= 0) {
        return std::make_unique<SocketWindow>(std::move(socket));
    }
    return InstanceMarker(-1, false, socketPath);
}

struct RestoreListener::Impl {
    std::function<void()> onRestore;
    int clients = 0;
    // Last, so that the sockets it owns go before the fields their handlers use.
    QLocalServer server;

    void Accept();
    void Serve(QLocalSocket* client, RestoreMessageReader& reader);
};

void RestoreListener::Impl::Accept() {
    while (QLocalSocket* client = server.nextPendingConnection()) {
        if (clients >= kMaxClients) {
            client->abort();
            client->deleteLater();
            continue;
        }
        ++clients;
        // Server as context: its receiver-side connections go before it deletes its sockets.
        QObject::connect(client, &QObject::destroyed, &server, [this] { --clients; });
        // The reader lives as long as the connection to readyRead, that is, as the socket.
        auto reader = std::make_shared<RestoreMessageReader>();
        QObject::connect(client, &QLocalSocket::readyRead, client,
                         [this, client, reader] { Serve(client, *reader); });
        QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        QTimer::singleShot(kClientTimeoutMs, client, [client] {
            client->abort();
            client->deleteLater();
        });
        Serve(client, *reader);
    }
}

void RestoreListener::Impl::Serve(QLocalSocket* client, RestoreMessageReader& reader) {
    if (reader.state() != RestoreMessageReader::State::Incomplete) {
        return; // decided already; the socket goes with the next pass of the event loop
    }
    // One byte past the message is enough to see that the input is oversized.
    char chunk[kRestoreMessageSize + 1];
    qint64 got = 0;
    while (reader.state() != RestoreMessageReader::State::Rejected &&
           (got = client->read(chunk, sizeof chunk)) > 0) {
        reader.Feed({reinterpret_cast<const std::uint8_t*>(chunk), static_cast<std::size_t>(got)});
    }
    if (reader.state() == RestoreMessageReader::State::Incomplete) {
        return;
    }
    const bool restore = reader.state() == RestoreMessageReader::State::Restore;
    // Closed by its destructor: closing it here, inside its own signal, is not safe.
    client->deleteLater();
    if (restore) {
        onRestore();
    }
}

RestoreListener::RestoreListener(const InstanceMarker& marker, std::function<void()> onRestore,
                                 QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>()) {
    impl_->onRestore = std::move(onRestore);
    if (!marker.IsOwner()) {
        return;
    }
    QLocalServer& server = impl_->server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    // Whatever socket is left there belongs to a copy that has ended: the marker is ours.
    QLocalServer::removeServer(marker.ListenName());
    if (server.listen(marker.ListenName())) {
        connect(&server, &QLocalServer::newConnection, &server,
                [impl = impl_.get()] { impl->Accept(); });
    }
}

RestoreListener::~RestoreListener() = default;

bool RestoreListener::IsListening() const {
    return impl_->server.isListening();
}

} // namespace radixel::platform
