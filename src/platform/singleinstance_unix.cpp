#include "platform/restoremessage.h"
#include "platform/singleinstance.h"

#include <QCryptographicHash>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QtDebug>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

namespace radixel::platform {

namespace {

// A peer that has not sent its message by then is dropped, so idle connections cannot pile up;
// beyond the limit the one waiting longest makes room for the newest.
constexpr int kClientTimeoutMs = 1000;
constexpr std::size_t kMaxClients = 32;
constexpr int kBacklog = SOMAXCONN;
constexpr auto kConnectPause = std::chrono::milliseconds(10);
// After a failed accept() (out of descriptors), before trying again.
constexpr int kAcceptPauseMs = 100;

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
    ~UniqueFd() { reset(); }
    int get() const noexcept { return fd_; }
    int release() noexcept { return std::exchange(fd_, -1); }
    void reset() noexcept {
        if (fd_ >= 0) {
            ::close(std::exchange(fd_, -1));
        }
    }

private:
    int fd_;
};

// Which file a path or a descriptor stands for, to see that a name still leads to it.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;
    bool operator==(const FileId&) const = default;
};

FileId IdOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, true};
}

FileId IdOfPath(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? IdOf(info) : FileId{};
}

FileId IdOfFd(int fd) {
    struct stat info {};
    return fd >= 0 && ::fstat(fd, &info) == 0 ? IdOf(info) : FileId{};
}

// 0 when dir is a directory of this user that nobody else may enter, an error code otherwise.
// A missing one is made 0700 first, as Qt makes a missing runtime directory, so that every
// start finds the same directory whether or not an earlier one made it.
int UsableDirectory(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0700) == 0) {
        // Whatever the umask took away.
        ::chmod(dir.c_str(), 0700);
    } else if (errno != EEXIST) {
        return errno;
    }
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0) {
        return errno;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 0777) != 0700) {
        return EACCES;
    }
    return 0;
}

// The user's runtime directory: XDG_RUNTIME_DIR when it passes the check, else
// "<TMPDIR or /tmp>/radixel-<uid>", which must pass the same check. A shared or foreign runtime
// directory would let another user take the lock or answer in this copy's place.
int RuntimeDirectory(std::string& dir) {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && xdg[0] == '/') {
        if (UsableDirectory(xdg) == 0) {
            dir = xdg;
            return 0;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    dir = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    dir += "/radixel-" + std::to_string(::getuid());
    return UsableDirectory(dir);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "host:number" of an X display name, without the screen: ":0", ":0.0" and "unix:0" are one
// display.
std::string XDisplayIdentity(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) {
        return display;
    }
    std::string host = display.substr(0, colon);
    if (host == "unix") {
        host.clear();
    }
    const std::string number = display.substr(colon + 1);
    return host + ':' + number.substr(0, number.find('.'));
}

// The graphical session the copy is going to show on. A Wayland compositor is the session even
// for a copy that runs through its XWayland; a relative WAYLAND_DISPLAY names a socket in the
// runtime directory, as the client library reads it.
std::string SessionIdentity() {
    if (const std::string wayland = Environment("WAYLAND_DISPLAY"); !wayland.empty()) {
        return "wayland:" +
               (wayland[0] == '/' ? wayland : Environment("XDG_RUNTIME_DIR") + '/' + wayland);
    }
    if (const std::string display = Environment("DISPLAY"); !display.empty()) {
        return "x11:" + XDisplayIdentity(display);
    }
    return "none";
}

// Written on standard error, the one place a window-less copy, or a window that cannot show
// it, can say what went wrong with the single-instance marker.
void Report(const QString& text) {
    qWarning().noquote() << QStringLiteral("Radixel: ") + text;
}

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

// Binds and listens on the socket of the marker's holder, open to this user only (the mode is
// fixed at bind). On failure error holds the reason.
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
        Report(QStringLiteral("запущенная копия не принимает соединений на %1; новое окно не "
                              "открыто.")
                   .arg(path));
        return std::make_unique<UnansweringWindow>();
    }
    // As when the holder has no window yet: this copy runs on its own, without the socket.
    Report(QStringLiteral("запущенная копия не слушает %1 (%2); открыто ещё одно окно.")
               .arg(path, SystemErrorText(error)));
    return InstanceMarker(-1, false, path);
}

struct LocaleDeleter {
    void operator()(locale_t locale) const noexcept { ::freelocale(locale); }
};
using UniqueLocale = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

} // namespace

QString SystemErrorText(int code) {
    // The user's locale as the environment gives it, not the program's, which is still "C"
    // until the application object sets it.
    if (const UniqueLocale user(::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "", nullptr)); user) {
        return QString::fromLocal8Bit(::strerror_l(code, user.get()));
    }
    return QString::fromLocal8Bit(std::strerror(code));
}

QString SessionMarkerName(const QString& markerName) {
    const std::string identity = SessionIdentity();
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(identity), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return markerName + QLatin1Char('-') + QString::fromLatin1(digest);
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

namespace {

// One accepted connection: its descriptor, read without blocking whenever the notifier says
// input or the end has arrived, what has come so far, and the patience left for the rest.
class Client final : public QObject {
public:
    enum class Input { Waiting, Ended, Rejected };

    Client(UniqueFd socket, QObject* parent)
        : QObject(parent), socket_(std::move(socket)),
          notifier_(socket_.get(), QSocketNotifier::Read) {
        timeout_.setSingleShot(true);
        timeout_.setInterval(kClientTimeoutMs);
    }

    QSocketNotifier& Notifier() noexcept { return notifier_; }
    QTimer& Timeout() noexcept { return timeout_; }
    RestoreMessageReader& Reader() noexcept { return reader_; }

    // Reads all that is there; stops at the first byte that makes the input unacceptable.
    Input Read() {
        // One byte past the message is enough to see that the input is oversized.
        char chunk[kMaxRestoreMessageSize + 1];
        while (reader_.state() != RestoreMessageReader::State::Rejected) {
            const ssize_t got = ::read(socket_.get(), chunk, sizeof chunk);
            if (got > 0) {
                reader_.Feed(
                    {reinterpret_cast<const std::uint8_t*>(chunk), static_cast<std::size_t>(got)});
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return Input::Waiting;
            } else {
                // The peer closed, or the connection broke: nothing more arrives either way.
                return Input::Ended;
            }
        }
        return Input::Rejected;
    }

    // No handler runs after this, and the peer sees the end at once; the object itself may
    // still be inside one of its signals, so it goes later.
    void Stop() noexcept {
        notifier_.setEnabled(false);
        timeout_.stop();
        socket_.reset();
    }

private:
    // Before the notifier, which must go first.
    UniqueFd socket_;
    QSocketNotifier notifier_;
    QTimer timeout_;
    RestoreMessageReader reader_;
};

} // namespace

struct RestoreListener::Impl {
    RestoreListener::OnRestore onRestore;
    std::string dir;
    std::string lockPath;
    std::string socketPath;
    // The marker's locked file, and the one locked instead when that one's name was taken away.
    int markerLock = -1;
    UniqueFd relock;
    UniqueFd listening;
    FileId listeningId;
    std::unique_ptr<QSocketNotifier> notifier;
    QFileSystemWatcher watcher;
    // Another copy took the marker over: this one stops listening for good.
    bool resigned = false;
    // What was last reported, so that a lasting fault is reported once.
    QString reported;
    std::deque<QPointer<Client>> clients; // oldest first
    // Last, so that the connections it owns go before the fields their handlers use.
    QObject connections;

    ~Impl();
    void Start(UniqueFd socket);
    void Verify();
    enum class LockState { Held, TakenOver, Unknown };
    LockState CheckLock(int& error);
    void Adopt(UniqueFd socket);
    bool Relisten(int& error);
    void Resign();
    void Tell(const QString& text);
    void Accept();
    void Serve(Client* client);
    void Ended(Client* client);
    void Close(Client* client);
};

RestoreListener::Impl::~Impl() {
    // Only the socket this copy bound: after a takeover the name belongs to the new holder.
    if (listening.get() >= 0 && listeningId.valid && IdOfPath(socketPath) == listeningId) {
        ::unlink(socketPath.c_str());
    }
}

void RestoreListener::Impl::Start(UniqueFd socket) {
    const auto slash = socketPath.rfind('/');
    dir = socketPath.substr(0, slash);
    lockPath = socketPath + ".lock";
    if (socket.get() >= 0) {
        Adopt(std::move(socket));
    }
    watcher.addPath(QString::fromStdString(dir));
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &connections,
                     [this] { Verify(); });
    Verify();
}

// Runs on every change in the runtime directory: the lock file and the socket must still be the
// ones this copy holds, or be made again.
void RestoreListener::Impl::Verify() {
    if (resigned) {
        return;
    }
    if (const int error = UsableDirectory(dir); error != 0) {
        Tell(QStringLiteral("каталог %1 недоступен (%2); другие запуски программы не найдут это "
                            "окно.")
                 .arg(QString::fromStdString(dir), SystemErrorText(error)));
        return;
    }
    // A directory removed and made again is a new one to watch.
    if (!watcher.directories().contains(QString::fromStdString(dir))) {
        watcher.addPath(QString::fromStdString(dir));
    }
    int error = 0;
    switch (CheckLock(error)) {
    case LockState::TakenOver:
        Resign();
        return;
    case LockState::Unknown:
        Tell(QStringLiteral("не удалось снова создать метку %1 (%2); другие запуски программы "
                            "могут открыть ещё одно окно.")
                 .arg(QString::fromStdString(lockPath), SystemErrorText(error)));
        return;
    case LockState::Held:
        break;
    }
    if (listening.get() >= 0 && listeningId.valid && IdOfPath(socketPath) == listeningId) {
        reported.clear();
        return;
    }
    if (!Relisten(error)) {
        Tell(QStringLiteral("не удалось снова открыть сокет %1 (%2); другие запуски программы не "
                            "найдут это окно.")
                 .arg(QString::fromStdString(socketPath), SystemErrorText(error)));
        return;
    }
    reported.clear();
}

RestoreListener::Impl::LockState RestoreListener::Impl::CheckLock(int& error) {
    const FileId held = IdOfFd(relock.get() >= 0 ? relock.get() : markerLock);
    if (held.valid && held == IdOfPath(lockPath)) {
        return LockState::Held;
    }
    // The name no longer leads to the locked file: lock whatever it leads to now, or a new one.
    UniqueFd fresh = OpenLockFile(lockPath);
    if (fresh.get() < 0) {
        error = errno;
        return LockState::Unknown;
    }
    error = TryLock(fresh.get());
    if (error == EWOULDBLOCK) {
        return LockState::TakenOver;
    }
    if (error != 0) {
        return LockState::Unknown;
    }
    relock = std::move(fresh);
    return LockState::Held;
}

// Takes a socket bound to socketPath and listening; notes which file the name leads to.
void RestoreListener::Impl::Adopt(UniqueFd socket) {
    notifier.reset();
    listening = std::move(socket);
    listeningId = IdOfPath(socketPath);
    notifier = std::make_unique<QSocketNotifier>(listening.get(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &connections,
                     [this] { Accept(); });
}

bool RestoreListener::Impl::Relisten(int& error) {
    UniqueFd socket = Listen(socketPath, error);
    if (socket.get() < 0) {
        // The old socket can no longer be reached.
        notifier.reset();
        listening.reset();
        listeningId = {};
        return false;
    }
    Adopt(std::move(socket));
    return true;
}

// Another copy holds the lock file now and listens under the name: leave both to it.
void RestoreListener::Impl::Resign() {
    resigned = true;
    notifier.reset();
    listening.reset();
    relock.reset();
    if (const QStringList watched = watcher.directories(); !watched.isEmpty()) {
        watcher.removePaths(watched);
    }
    Tell(QStringLiteral("метку %1 заняла другая копия программы; это окно больше не получает "
                        "сообщений от новых запусков.")
             .arg(QString::fromStdString(lockPath)));
}

void RestoreListener::Impl::Tell(const QString& text) {
    if (text != reported) {
        reported = text;
        Report(text);
    }
}

void RestoreListener::Impl::Accept() {
    for (;;) {
        const int fd = ::accept4(listening.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK && notifier) {
                // Out of descriptors, say: the queue stays, and so would this signal, at once.
                notifier->setEnabled(false);
                QTimer::singleShot(kAcceptPauseMs, &connections, [this] {
                    if (notifier) {
                        notifier->setEnabled(true);
                    }
                });
            }
            return;
        }
        UniqueFd socket(fd);
        while (clients.size() >= kMaxClients) {
            if (Client* oldest = clients.front()) {
                Close(oldest);
            } else {
                clients.pop_front();
            }
        }
        // The handlers go with the client, which the connections' object owns.
        auto* client = new Client(std::move(socket), &connections);
        clients.push_back(client);
        QObject::connect(&client->Notifier(), &QSocketNotifier::activated, client,
                         [this, client] { Serve(client); });
        QObject::connect(&client->Timeout(), &QTimer::timeout, client,
                         [this, client] { Close(client); });
        client->Timeout().start();
        Serve(client);
    }
}

void RestoreListener::Impl::Serve(Client* client) {
    switch (client->Read()) {
    case Client::Input::Waiting:
        return;
    case Client::Input::Rejected:
        Close(client);
        return;
    case Client::Input::Ended:
        Ended(client);
        return;
    }
}

// The peer has closed its end: it sent what it had to send.
void RestoreListener::Impl::Ended(Client* client) {
    const bool restore = client->Reader().Finish() == RestoreMessageReader::State::Restore;
    const ActivationTokens tokens = client->Reader().Tokens();
    Close(client);
    if (restore) {
        onRestore(tokens);
    }
}

// Ends a connection from this side; none of its handlers runs after this.
void RestoreListener::Impl::Close(Client* client) {
    std::erase_if(clients,
                  [client](const QPointer<Client>& c) { return c.isNull() || c.data() == client; });
    client->Stop();
    // Deleted later, not here: this may run inside one of the client's own signals.
    client->deleteLater();
}

RestoreListener::RestoreListener(InstanceMarker& marker, OnRestore onRestore, QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>()) {
    impl_->onRestore = std::move(onRestore);
    UniqueFd socket(static_cast<int>(marker.TakeListenSocket()));
    if (!marker.IsOwner()) {
        return;
    }
    impl_->markerLock = static_cast<int>(marker.MarkerHandle());
    impl_->socketPath = marker.ListenName().toStdString();
    impl_->Start(std::move(socket));
}

RestoreListener::~RestoreListener() = default;

bool RestoreListener::IsListening() const {
    return impl_->listening.get() >= 0;
}

} // namespace radixel::platform
