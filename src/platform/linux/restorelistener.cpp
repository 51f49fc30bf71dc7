#include "platform/linux/descriptors.h"
#include "platform/linux/instancelookup.h"
#include "platform/linux/runtimedirectory.h"
#include "platform/linux/systemerror.h"
#include "platform/restoremessage.h"
#include "platform/singleinstance.h"

#include <QFileSystemWatcher>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

// The marker's holder: takes WM_RESTOREAPP from later starts, and puts the lock file and the
// socket back when they are lost while it runs.
namespace radixel::platform {

namespace {

// A peer that has not sent its message by then is dropped, so idle connections cannot pile up;
// beyond the limit the one waiting longest makes room for the newest.
constexpr int kClientTimeoutMs = 1000;
constexpr std::size_t kMaxClients = 32;
// After a failed accept() (out of descriptors), before trying again.
constexpr int kAcceptPauseMs = 100;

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
        ReportMarkerFault(text);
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
