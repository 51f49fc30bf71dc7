#include "platform/restoremessage.h"
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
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
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace radixel::platform {
namespace {

const QString kTitle = QStringLiteral("Radixel");
const QString kMarker = QStringLiteral("RadixelTestMarker");

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "platform_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

QByteArray Local(const QString& path) {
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

InstanceMarker TakeMarker() {
    InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    EXPECT_TRUE(std::holds_alternative<InstanceMarker>(lookup));
    if (!std::holds_alternative<InstanceMarker>(lookup)) {
        return InstanceMarker(-1, false, QString());
    }
    return std::get<InstanceMarker>(std::move(lookup));
}

// A second start: it must find the running copy and hand it the message.
bool SecondStartRestores() {
    InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    auto* window = std::get_if<std::unique_ptr<RunningWindow>>(&lookup);
    return window != nullptr && (*window)->PostRestoreApp();
}

// Whether a listener takes connections at path now; the empty connection it leaves is dropped
// as garbage.
bool Answers(const QString& path) {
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
bool IsLocked(const QString& path) {
    const int fd = ::open(Local(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

void BindStaleSocket(const QString& path) {
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Local(path).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
}

void MakeDirectoryWithAFile(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path));
    QFile file(path + QStringLiteral("/keep"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

void MakeFile(const QString& path) {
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

TEST_F(SingleInstance, FirstCopyOwnsTheMarkerFile) {
    const InstanceMarker marker = TakeMarker();
    EXPECT_TRUE(marker.IsOwner());
    EXPECT_EQ(marker.ListenName(), Base());
    struct stat info {};
    ASSERT_EQ(::stat(Local(Lock()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST_F(SingleInstance, SecondCopyFindingNobodyListeningRunsWithoutTakingTheSocketAndSaysSo) {
    // A holder of the marker that does not listen: just started, or its socket is gone.
    const int held = ::open(Local(Lock()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const Warnings warnings;
    InstanceMarker second = TakeMarker();
    EXPECT_FALSE(second.IsOwner());
    const RestoreListener listener(second, [](const ActivationTokens&) {});
    EXPECT_FALSE(listener.IsListening());
    EXPECT_FALSE(QFileInfo::exists(Base()));
    EXPECT_TRUE(warnings.Contains(Base()));
    ::close(held);
}

TEST_F(SingleInstance, SecondCopyTakesTheMarkerWhenItsHolderEndsWhileItWaits) {
    // The holder never listens and ends within the waiting time: the waiting copy must become
    // the owner, not a second copy without a socket beside an empty session.
    ChildOwner holder(kAnswerDeadline / 5);
    ASSERT_TRUE(holder.IsOwner());
    ::unlink(Local(Base()).constData());
    const InstanceMarker second = TakeMarker();
    EXPECT_TRUE(second.IsOwner());
    EXPECT_TRUE(holder.Ended());
}

TEST_F(SingleInstance, OwnerListensBeforeItHasAnEventLoop) {
    // The first copy has no window and runs no event loop yet: a second copy still finds it,
    // and its message waits until the listener is set up.
    InstanceMarker first = TakeMarker();
    ASSERT_TRUE(first.IsOwner());
    EXPECT_TRUE(SecondStartRestores());
    int restored = 0;
    const RestoreListener listener(first, [&restored](const ActivationTokens&) { ++restored; });
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
}

TEST_F(SingleInstance, SecondCopyFindsTheRunningWindowAndRestoresIt) {
    InstanceMarker first = TakeMarker();
    int restored = 0;
    const RestoreListener listener(first, [&restored](const ActivationTokens&) { ++restored; });
    ASSERT_TRUE(listener.IsListening());

    EXPECT_TRUE(SecondStartRestores());
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
    Settle();
    EXPECT_EQ(restored, 1);
}

// The launcher's tokens in the second copy's environment, and what the running copy gets.
struct TokenCase {
    const char* name;
    const char* xdgActivation; // nullptr: unset
    const char* startupId;
    ActivationTokens received;
};

void PrintTo(const TokenCase& row, std::ostream* out) {
    *out << row.name;
}

class TokensOfTheSecondStart : public SingleInstance,
                               public testing::WithParamInterface<TokenCase> {};

void SetOrUnset(const char* name, const char* value) {
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

TEST_P(TokensOfTheSecondStart, ReachTheRunningCopyWithTheRestore) {
    InstanceMarker first = TakeMarker();
    std::vector<ActivationTokens> received;
    const RestoreListener listener(
        first, [&received](const ActivationTokens& tokens) { received.push_back(tokens); });
    ASSERT_TRUE(listener.IsListening());
    SetOrUnset("XDG_ACTIVATION_TOKEN", GetParam().xdgActivation);
    SetOrUnset("DESKTOP_STARTUP_ID", GetParam().startupId);

    EXPECT_TRUE(SecondStartRestores());
    EXPECT_TRUE(WaitFor([&received] { return !received.empty(); }));
    Settle();
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0], GetParam().received);
}

const std::string kLongest(kMaxTokenLength, 'x');
const std::string kTooLong(kMaxTokenLength + 1, 'x');

INSTANTIATE_TEST_SUITE_P(
    Environments, TokensOfTheSecondStart,
    testing::Values(
        TokenCase{"none", nullptr, nullptr, {}},
        TokenCase{"wayland_token", "mutter-7_1700000000", nullptr, {"mutter-7_1700000000", ""}},
        TokenCase{"startup_id",
                  nullptr,
                  "launcher-42-host-radixel-0_TIME123",
                  {"", "launcher-42-host-radixel-0_TIME123"}},
        TokenCase{"both", "a1b2", "id_TIME9", {"a1b2", "id_TIME9"}},
        TokenCase{"longest", kLongest.c_str(), nullptr, {kLongest, ""}},
        // Left out, and the restore still happens: too long, a space, a control character,
        // not ASCII, empty.
        TokenCase{"too_long", kTooLong.c_str(), "ok", {"", "ok"}},
        TokenCase{"space", "two words", nullptr, {}}, TokenCase{"newline", "tok\n", nullptr, {}},
        TokenCase{"not_ascii", "\xd1\x84", nullptr, {}}, TokenCase{"empty", "", "", {}}),
    [](const testing::TestParamInfo<TokenCase>& row) { return std::string(row.param.name); });

TEST_F(SingleInstance, SocketIsOpenToTheUserOnly) {
    InstanceMarker first = TakeMarker();
    const RestoreListener listener(first, [](const ActivationTokens&) {});
    ASSERT_TRUE(listener.IsListening());
    struct stat info {};
    ASSERT_EQ(::stat(Local(Base()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0U);
}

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

// What may hold the socket's name before the first start: a killed copy's socket, or anything
// else the user or a program put there.
struct Obstacle {
    const char* name;
    std::function<void(const QString& path)> place;
};

void PrintTo(const Obstacle& row, std::ostream* out) {
    *out << row.name;
}

class ObstacleAtTheSocket : public SingleInstance, public testing::WithParamInterface<Obstacle> {};

TEST_P(ObstacleAtTheSocket, IsClearedAndTheOwnerListens) {
    GetParam().place(Base());
    InstanceMarker first = TakeMarker();
    ASSERT_TRUE(first.IsOwner());
    int restored = 0;
    const RestoreListener listener(first, [&restored](const ActivationTokens&) { ++restored; });
    ASSERT_TRUE(listener.IsListening());
    EXPECT_TRUE(SecondStartRestores());
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
}

INSTANTIATE_TEST_SUITE_P(
    SingleInstance, ObstacleAtTheSocket,
    testing::Values(Obstacle{"stale_socket", BindStaleSocket},
                    Obstacle{"empty_directory", [](const QString& path) { QDir().mkpath(path); }},
                    Obstacle{"directory_with_a_file", MakeDirectoryWithAFile},
                    Obstacle{"regular_file", MakeFile},
                    Obstacle{"dangling_symlink",
                             [](const QString& path) {
                                 QFile::link(path + QStringLiteral(".nowhere"), path);
                             }}),
    [](const testing::TestParamInfo<Obstacle>& row) { return row.param.name; });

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

// A holder that is stopped (SIGSTOP) and never accepts; with its queue full no connection can
// even wait for it.
class FrozenOwner : public SingleInstance, public testing::WithParamInterface<bool> {};

TEST_P(FrozenOwner, SecondStartOpensNoSecondCopyAndEndsWithinTheDeadline) {
    const bool queueFull = GetParam();
    ChildOwner holder;
    ASSERT_TRUE(holder.IsOwner());
    ASSERT_EQ(::kill(holder.Pid(), SIGSTOP), 0);
    if (queueFull) {
        // A closed client stays in the queue until accepted.
        int filled = 0;
        while (Answers(Base()) && filled < 1'000'000) {
            ++filled;
        }
        ASSERT_FALSE(Answers(Base()));
    }

    const Warnings warnings;
    const auto begin = std::chrono::steady_clock::now();
    InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    const auto spent = std::chrono::steady_clock::now() - begin;
    auto* window = std::get_if<std::unique_ptr<RunningWindow>>(&lookup);
    ASSERT_NE(window, nullptr);
    // A queued message waits for the holder to go on; a full queue takes none.
    EXPECT_EQ((*window)->PostRestoreApp(), !queueFull);
    EXPECT_EQ(warnings.Contains(Base()), queueFull);
    // Generous beyond the deadline, which a loaded machine may overrun a little.
    EXPECT_LT(spent, kAnswerDeadline + std::chrono::seconds(1));
    ::kill(holder.Pid(), SIGCONT);
}

INSTANTIATE_TEST_SUITE_P(SingleInstance, FrozenOwner, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                             return row.param ? "queue_full" : "queue_with_room";
                         });

TEST_F(SingleInstance, MarkerGoesWithAProcessKilledOutright) {
    {
        ChildOwner holder;
        ASSERT_TRUE(holder.IsOwner());
        // The child holds the marker and listens: a second copy reaches it.
        const InstanceLookup second = FindRunningInstance(kTitle, kMarker);
        EXPECT_TRUE(std::holds_alternative<std::unique_ptr<RunningWindow>>(second));
    } // SIGKILL
    EXPECT_TRUE(TakeMarker().IsOwner());
}

// Which environments are one graphical session.
struct SessionPair {
    const char* name;
    const char* waylandA;
    const char* displayA;
    const char* waylandB;
    const char* displayB;
    bool same;
};

void PrintTo(const SessionPair& row, std::ostream* out) {
    *out << row.name;
}

class Session : public SingleInstance, public testing::WithParamInterface<SessionPair> {
protected:
    static QString NameIn(const char* wayland, const char* display) {
        for (const auto& [variable, value] :
             {std::pair{"WAYLAND_DISPLAY", wayland}, std::pair{"DISPLAY", display}}) {
            if (value != nullptr) {
                ::setenv(variable, value, 1);
            } else {
                ::unsetenv(variable);
            }
        }
        return SessionMarkerName(kMarker);
    }
};

TEST_P(Session, SharesTheMarkerExactlyWhenItIsTheSameSession) {
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    const SessionPair& pair = GetParam();
    const QString a = NameIn(pair.waylandA, pair.displayA);
    const QString b = NameIn(pair.waylandB, pair.displayB);
    EXPECT_EQ(a == b, pair.same) << a.toStdString() << " / " << b.toStdString();
    // Whatever the display's name holds, the marker's name is a plain file name.
    static const QRegularExpression plain(QStringLiteral("^RadixelTestMarker-[0-9a-f]{16}$"));
    EXPECT_TRUE(plain.match(a).hasMatch()) << a.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SingleInstance, Session,
    testing::Values(SessionPair{"screens_of_one_display", nullptr, ":0", nullptr, ":0.1", true},
                    SessionPair{"unix_prefix", nullptr, ":0", nullptr, "unix:0", true},
                    SessionPair{"two_displays", nullptr, ":81", nullptr, ":82", false},
                    SessionPair{"remote_display", nullptr, ":10", nullptr, "localhost:10", false},
                    SessionPair{"no_display", nullptr, nullptr, nullptr, ":0", false},
                    SessionPair{"wayland_relative_and_absolute", "wayland-0", nullptr,
                                "/run/user/1000/wayland-0", nullptr, true},
                    SessionPair{"wayland_native_and_through_xwayland", "wayland-0", ":0",
                                "wayland-0", ":1", true},
                    SessionPair{"two_compositors", "wayland-0", ":0", "wayland-1", ":0", false},
                    SessionPair{"wayland_and_plain_x11", "wayland-0", ":0", nullptr, ":0", false},
                    SessionPair{"odd_characters", nullptr, "../../x:1", nullptr,
                                "host/with/slashes:1", false}),
    [](const testing::TestParamInfo<SessionPair>& row) { return row.param.name; });

TEST_F(SingleInstance, EachDisplayHasItsOwnRunningCopy) {
    ::setenv("DISPLAY", ":81", 1);
    InstanceMarker on81 = TakeMarker();
    int restored81 = 0;
    const RestoreListener listener81(on81,
                                     [&restored81](const ActivationTokens&) { ++restored81; });
    ASSERT_TRUE(listener81.IsListening());

    ::setenv("DISPLAY", ":82", 1);
    InstanceMarker on82 = TakeMarker();
    EXPECT_TRUE(on82.IsOwner());
    int restored82 = 0;
    const RestoreListener listener82(on82,
                                     [&restored82](const ActivationTokens&) { ++restored82; });

    ::setenv("DISPLAY", ":81.0", 1);
    EXPECT_TRUE(SecondStartRestores());
    EXPECT_TRUE(WaitFor([&restored81] { return restored81 == 1; }));
    Settle();
    EXPECT_EQ(restored82, 0);
}

// Runtime directories that must not be trusted; make gives the descriptors it keeps open.
struct UntrustedDirectory {
    const char* name;
    std::function<std::vector<int>(const QString& path)> make;
    bool needsRoot;
};

void PrintTo(const UntrustedDirectory& row, std::ostream* out) {
    *out << row.name;
}

class UntrustedRuntimeDirectory : public SingleInstance,
                                  public testing::WithParamInterface<UntrustedDirectory> {};

TEST_P(UntrustedRuntimeDirectory, IsPassedOverForThePrivateOne) {
    if (GetParam().needsRoot && ::getuid() != 0) {
        GTEST_SKIP() << "needs root to give the directory to another user";
    }
    const QString runtime = Path(QStringLiteral("runtime"));
    const std::vector<int> kept = GetParam().make(runtime);
    ::setenv("XDG_RUNTIME_DIR", Local(runtime).constData(), 1);
    const QString fallback = UseFallback();

    const InstanceMarker marker = TakeMarker();
    EXPECT_TRUE(marker.IsOwner());
    EXPECT_EQ(marker.ListenName(), fallback + QLatin1Char('/') + SessionMarkerName(kMarker));
    for (const int fd : kept) {
        ::close(fd);
    }
}

std::vector<int> MakeDirectory(const QString& path, mode_t mode) {
    EXPECT_EQ(::mkdir(Local(path).constData(), mode), 0);
    EXPECT_EQ(::chmod(Local(path).constData(), mode), 0);
    return {};
}

// A shared directory in which another user's program holds this session's lock and listens at
// its socket: a copy that trusted it would hand its message over and end.
std::vector<int> SquattedSharedDirectory(const QString& path) {
    MakeDirectory(path, 01777);
    const QString base = path + QLatin1Char('/') + SessionMarkerName(kMarker);
    const int lock = ::open(Local(base + QStringLiteral(".lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Local(base).constData(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener, 16), 0);
    EXPECT_TRUE(Answers(base));
    return {lock, listener};
}

INSTANTIATE_TEST_SUITE_P(
    SingleInstance, UntrustedRuntimeDirectory,
    testing::Values(
        UntrustedDirectory{"open_to_others",
                           [](const QString& path) { return MakeDirectory(path, 0755); }, false},
        UntrustedDirectory{"shared_and_squatted", SquattedSharedDirectory, false},
        UntrustedDirectory{"of_another_user",
                           [](const QString& path) {
                               MakeDirectory(path, 0700);
                               EXPECT_EQ(::chown(Local(path).constData(), 65534, 65534), 0);
                               return std::vector<int>{};
                           },
                           true},
        UntrustedDirectory{"symbolic_link",
                           [](const QString& path) {
                               MakeDirectory(path + QStringLiteral("-target"), 0700);
                               EXPECT_TRUE(QFile::link(path + QStringLiteral("-target"), path));
                               return std::vector<int>{};
                           },
                           false},
        UntrustedDirectory{"regular_file",
                           [](const QString& path) {
                               MakeFile(path);
                               return std::vector<int>{};
                           },
                           false}),
    [](const testing::TestParamInfo<UntrustedDirectory>& row) { return row.param.name; });

// A runtime directory that does not exist, where the parent does or does not: the first start
// and the next, after the application object has asked Qt for the runtime directory (which makes
// a missing one), use the same marker.
class MissingRuntimeDirectory : public SingleInstance,
                                public testing::WithParamInterface<const char*> {};

TEST_P(MissingRuntimeDirectory, IsTheSameOnEveryStart) {
    ::setenv("XDG_RUNTIME_DIR", Local(Path(QString::fromLatin1(GetParam()))).constData(), 1);
    UseFallback();
    QString first;
    {
        const InstanceMarker marker = TakeMarker();
        EXPECT_TRUE(marker.IsOwner());
        first = marker.ListenName();
    }
    static_cast<void>(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    const InstanceMarker next = TakeMarker();
    EXPECT_TRUE(next.IsOwner());
    EXPECT_EQ(next.ListenName(), first);
    struct stat info {};
    ASSERT_EQ(::lstat(Local(QFileInfo(first).path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700U);
}

INSTANTIATE_TEST_SUITE_P(SingleInstance, MissingRuntimeDirectory,
                         testing::Values("missing", "missing-parent/runtime"),
                         [](const testing::TestParamInfo<const char*>& row) {
                             return std::string(row.param).find('/') == std::string::npos
                                        ? "parent_exists"
                                        : "parent_missing";
                         });

TEST_F(SingleInstance, WithoutRuntimeDirectoryUsesAPrivateOneInTmp) {
    ::unsetenv("XDG_RUNTIME_DIR");
    const QString privateDir = UseFallback();
    const InstanceMarker marker = TakeMarker();
    EXPECT_TRUE(marker.IsOwner());
    struct stat info {};
    ASSERT_EQ(::lstat(Local(privateDir).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700U);
    EXPECT_EQ(marker.ListenName(), privateDir + QLatin1Char('/') + SessionMarkerName(kMarker));
}

TEST_F(SingleInstance, PrivateDirectoryOthersMayEnterIsRefused) {
    ::unsetenv("XDG_RUNTIME_DIR");
    MakeDirectory(UseFallback(), 0755);
    const InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    const auto* failure = std::get_if<MarkerFailure>(&lookup);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->message, QString::fromLocal8Bit(std::strerror(EACCES)));
}

TEST_F(SingleInstance, MarkerThatCannotBeCreatedGivesTheSystemText) {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", Local(Path(QStringLiteral("missing"))).constData(), 1);
    const InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    const auto* failure = std::get_if<MarkerFailure>(&lookup);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->message, QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// The text a failed start shows, read in a child process: with LOCPATH set, glibc's newlocale()
// keeps the path list it builds for good, which LeakSanitizer would report at this process's exit.
QString FailureTextInAChild() {
    int ends[2];
    if (::pipe(ends) != 0) {
        return QStringLiteral("no pipe");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
        const auto* failure = std::get_if<MarkerFailure>(&lookup);
        const QByteArray text =
            failure != nullptr ? failure->message.toUtf8() : QByteArrayLiteral("no failure");
        [[maybe_unused]] const ssize_t written = ::write(ends[1], text.constData(), text.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray text;
    char chunk[256];
    for (ssize_t got = 0; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) {
        text.append(chunk, got);
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(text);
}

TEST_F(SingleInstance, FailureTextIsInTheUsersLanguageBeforeTheProgramSetsItsLocale) {
    // The process's own locale stays "C", as it is before the application object exists.
    ::setenv("LOCPATH", RADIXEL_TEST_LOCALES, 1);
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    ::unsetenv("XDG_RUNTIME_DIR");
    MakeDirectory(UseFallback(), 0755);
    EXPECT_EQ(FailureTextInAChild(), QStringLiteral("Отказано в доступе"));
}

} // namespace
} // namespace radixel::platform
