// The holder's listener: what it accepts from peers, and how it mends a lost lock or socket.
#include "singleinstancefixture.h"

#include <QLocalSocket>
#include <QSocketNotifier>
#include <algorithm>
#include <sys/resource.h>

namespace radixel::platform {
namespace {

// The restore request without tokens, as a peer writes it.
QByteArray PlainRestoreMessage() {
    const std::vector<std::uint8_t> message = EncodeRestoreMessage();
    return {reinterpret_cast<const char*>(message.data()), static_cast<qsizetype>(message.size())};
}

TEST_F(SingleInstance, ListenerActsOnTheMessageOnlyAndSurvivesAnythingElse) {
    InstanceMarker first = TakeMarker();
    int restored = 0;
    const RestoreListener listener(first, [&restored](const ActivationTokens&) { ++restored; });
    ASSERT_TRUE(listener.IsListening());

    const QByteArray valid = PlainRestoreMessage();
    QByteArray wrongNumber = valid;
    wrongNumber[0] = '\x01';
    // A token announced and sent with a space, one announced longer than sent, one too long.
    QByteArray spaced = valid;
    spaced[4] = '\x05';
    QByteArray tooLong = valid;
    tooLong[4] = '\x01';
    tooLong[5] = '\x01'; // 257
    const QByteArray inputs[] = {QByteArray("garbage"),         wrongNumber,
                                 valid + QByteArray(1, '\0'),   valid + valid,
                                 QByteArray(1 << 20, '\xF4'),   valid.left(11),
                                 spaced + QByteArray("ab cd"),  spaced + QByteArray("abc"),
                                 tooLong + QByteArray(257, 'x')};

    for (const QByteArray& input : inputs) {
        QLocalSocket client;
        client.connectToServer(first.ListenName());
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(input);
        client.waitForBytesWritten(200);
        Settle();
        client.abort();
    }
    // The message itself, from a peer that keeps the connection open past the listener's
    // patience: only a connection that ends after the message counts.
    {
        QLocalSocket held;
        held.connectToServer(first.ListenName());
        ASSERT_TRUE(held.waitForConnected(2000));
        held.write(valid);
        held.waitForBytesWritten(200);
        const QDeadlineTimer patience(1500);
        while (!patience.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        held.abort();
    }
    Settle();
    EXPECT_EQ(restored, 0);

    // Peers that connect and never write, more than the listener keeps: they must not shut
    // the real message out.
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 100; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(first.ListenName());
        ASSERT_TRUE(silent.back()->waitForConnected(2000));
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(SecondStartRestores());
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
}

// A connected peer of the listener at path, as a plain descriptor; -1 when it cannot connect.
class Peer {
public:
    explicit Peer(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, Local(path).constData(), sizeof address.sun_path - 1);
        if (fd_ >= 0 &&
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(std::exchange(fd_, -1));
        }
    }
    ~Peer() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Connected() const { return fd_ >= 0; }
    bool Send(const QByteArray& bytes) const {
        return ::send(fd_, bytes.constData(), static_cast<std::size_t>(bytes.size()),
                      MSG_NOSIGNAL) == bytes.size();
    }
    void EndWriting() const { ::shutdown(fd_, SHUT_WR); }
    // Whether the listener has closed its end.
    bool HungUp() const {
        char byte = 0;
        return ::recv(fd_, &byte, 1, MSG_DONTWAIT) == 0;
    }

private:
    int fd_;
};

TEST_F(SingleInstance, ListenerTakesTheMessageInPiecesAcrossEvents) {
    InstanceMarker first = TakeMarker();
    int restored = 0;
    const RestoreListener listener(first, [&restored](const ActivationTokens&) { ++restored; });
    ASSERT_TRUE(listener.IsListening());

    const QByteArray valid = PlainRestoreMessage();
    const Peer peer(first.ListenName());
    ASSERT_TRUE(peer.Connected());
    for (const QByteArray& piece : {valid.left(1), valid.mid(1, 6), valid.mid(7)}) {
        ASSERT_TRUE(peer.Send(piece));
        Settle();
        EXPECT_EQ(restored, 0);
    }
    peer.EndWriting();
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
    EXPECT_TRUE(WaitFor([&peer] { return peer.HungUp(); }));
}

TEST_F(SingleInstance, ListenerHangsUpOnInputItRejectsAndOnPeersThatKeepSilent) {
    InstanceMarker first = TakeMarker();
    int restored = 0;
    const RestoreListener listener(first, [&restored](const ActivationTokens&) { ++restored; });
    ASSERT_TRUE(listener.IsListening());

    const Peer rejected(first.ListenName());
    const Peer silent(first.ListenName());
    ASSERT_TRUE(rejected.Connected() && silent.Connected());
    // Longer than the message: refused at once, without waiting for the peer to close.
    ASSERT_TRUE(rejected.Send(QByteArray("more than a message holds")));
    EXPECT_TRUE(WaitFor([&rejected] { return rejected.HungUp(); }));
    EXPECT_FALSE(silent.HungUp());
    // Within the listener's patience, about a second.
    EXPECT_TRUE(WaitFor([&silent] { return silent.HungUp(); }));
    EXPECT_EQ(restored, 0);
}

// What a /tmp cleaner or the user does to the runtime directory while the owner runs.
struct Loss {
    const char* name;
    std::function<void(const QString& directory, const QString& base)> apply;
};

void PrintTo(const Loss& row, std::ostream* out) {
    *out << row.name;
}

class LossWhileRunning : public SingleInstance, public testing::WithParamInterface<Loss> {};

TEST_P(LossWhileRunning, OwnerMendsItAndStaysTheOnlyCopy) {
    InstanceMarker first = TakeMarker();
    int restored = 0;
    const RestoreListener listener(first, [&restored](const ActivationTokens&) { ++restored; });
    ASSERT_TRUE(listener.IsListening());
    const Warnings warnings;

    GetParam().apply(dir_.path(), Base());
    EXPECT_TRUE(WaitFor([this, &listener] {
        return listener.IsListening() && IsLocked(Lock()) && Answers(Base());
    }));
    EXPECT_TRUE(SecondStartRestores());
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
    // Mended, so there was nothing to report.
    EXPECT_EQ(warnings.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(SingleInstance, LossWhileRunning,
                         testing::Values(Loss{"socket_removed",
                                              [](const QString&, const QString& base) {
                                                  QFile::remove(base);
                                              }},
                                         Loss{"socket_replaced_by_a_file",
                                              [](const QString&, const QString& base) {
                                                  QFile::remove(base);
                                                  MakeFile(base);
                                              }},
                                         Loss{"socket_replaced_by_a_directory",
                                              [](const QString&, const QString& base) {
                                                  QFile::remove(base);
                                                  MakeDirectoryWithAFile(base);
                                              }},
                                         Loss{"lock_removed",
                                              [](const QString&, const QString& base) {
                                                  QFile::remove(base + QStringLiteral(".lock"));
                                              }},
                                         Loss{"lock_and_socket_removed",
                                              [](const QString&, const QString& base) {
                                                  QFile::remove(base + QStringLiteral(".lock"));
                                                  QFile::remove(base);
                                              }},
                                         Loss{"directory_removed",
                                              [](const QString& directory, const QString&) {
                                                  QDir(directory).removeRecursively();
                                              }}),
                         [](const testing::TestParamInfo<Loss>& row) { return row.param.name; });

// Keeps the process from opening any new file while it lives: every slot up to a limit a little
// above the ones in use is taken.
class NoNewFiles {
public:
    NoNewFiles() {
        // UndefinedBehaviorSanitizer checks an object's type on a call through a pointer by
        // writing its vtable into a pipe; with no descriptor left it would take each object for
        // a bad one. What the owner does meanwhile (drop its socket notifier, write a warning)
        // is done once now, which fills the sanitizer's cache of checked types.
        std::make_unique<QSocketNotifier>(QSocketNotifier::Read).reset();
        QString sink;
        QDebug(&sink) << 0;
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, HighestOpen() + 16);
        ::setrlimit(RLIMIT_NOFILE, &limited);
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) {
            taken_.push_back(fd);
        }
    }
    ~NoNewFiles() {
        for (const int fd : taken_) {
            ::close(fd);
        }
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    NoNewFiles(const NoNewFiles&) = delete;
    NoNewFiles& operator=(const NoNewFiles&) = delete;

private:
    static rlim_t HighestOpen() {
        rlim_t highest = 0;
        for (const QString& entry : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files)) {
            highest = std::max<rlim_t>(highest, entry.toULong());
        }
        return highest;
    }

    rlimit saved_{};
    std::vector<int> taken_;
};

TEST_F(SingleInstance, OwnerThatCannotListenAgainSaysSoAndListensOnceItCan) {
    InstanceMarker first = TakeMarker();
    int restored = 0;
    const RestoreListener listener(first, [&restored](const ActivationTokens&) { ++restored; });
    ASSERT_TRUE(listener.IsListening());
    const Warnings warnings;
    {
        const NoNewFiles full;
        QFile::remove(Base());
        EXPECT_TRUE(WaitFor([&listener] { return !listener.IsListening(); }));
        Settle();
    }
    EXPECT_EQ(warnings.Count(), 1);
    EXPECT_TRUE(warnings.Contains(Base()));
    // A start meanwhile finds the marker held and nobody answering, and says so too.
    EXPECT_FALSE(TakeMarker().IsOwner());
    EXPECT_EQ(warnings.Count(), 2);

    // The next change in the directory gives the owner its chance.
    MakeFile(Path(QStringLiteral("other-program-file")));
    EXPECT_TRUE(WaitFor([&listener] { return listener.IsListening(); }));
    EXPECT_TRUE(SecondStartRestores());
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
}

TEST_F(SingleInstance, OwnerWhoseLockAnotherCopyTookStopsListeningAndSaysSo) {
    InstanceMarker first = TakeMarker();
    const RestoreListener listener(first, [](const ActivationTokens&) {});
    ASSERT_TRUE(listener.IsListening());
    const Warnings warnings;
    // Another lock file, held, put in place of the owner's in one step.
    const QString other = Path(QStringLiteral("other.lock"));
    const int held = ::open(Local(other).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::rename(Local(other).constData(), Local(Lock()).constData()), 0);
    BindStaleSocket(Path(QStringLiteral("other")));
    ASSERT_EQ(::rename(Local(Path(QStringLiteral("other"))).constData(), Local(Base()).constData()),
              0);

    EXPECT_TRUE(WaitFor([&listener] { return !listener.IsListening(); }));
    EXPECT_TRUE(warnings.Contains(Lock()));
    // The new holder's socket is left alone.
    struct stat info {};
    EXPECT_EQ(::lstat(Local(Base()).constData(), &info), 0);
    ::close(held);
}

} // namespace
} // namespace radixel::platform
