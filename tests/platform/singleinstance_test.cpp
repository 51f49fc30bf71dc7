/*
 * Runs the search for a running copy and the restore listener against real lock files, sockets and
 * a child process. FindRunningInstance gives a marker, a running window or a failure. A
 * RestoreListener is built on the marker, and the window's PostRestoreApp sends it the message.
 * Both copies mostly live in one process and one thread, so the callback runs when a test
 * processes events. The fixture points the runtime directory at a temporary one, which keeps the
 * tests apart from each other and from a real session.
 */
#include "platform/restoremessage.h"
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace radixel::platform {
namespace {

const QString kTitle = QStringLiteral("Radixel");
// Names the socket in the runtime directory; the lock file beside it has the same name with
// ".lock" added.
const QString kMarker = QStringLiteral("RadixelTestMarker");

// QCoreApplication keeps references to argc and argv, so they are static and live as long as it
// does. The application is created on the first call and shared by the tests that follow in this
// process.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "platform_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // Copies the value, because the pointer from getenv may become invalid when the variable is
    // set again. The name is kept as a pointer, so it must outlive the guard, as a literal does.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) {
            saved_ = value;
        }
    }
    ~EnvGuard() {
        // A variable that was unset is removed again instead of being left as an empty string.
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would write the saved value back a second time, at the end of its own life.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// Each test gets a runtime directory of its own.
class SingleInstance : public testing::Test {
protected:
    // The guards are members and have saved the outer values before this runs, so the variable can
    // be overwritten here. Sockets and event processing need the application, which is why it is
    // created first.
    void SetUp() override {
        App();
        ASSERT_TRUE(dir_.isValid());
        ::setenv("XDG_RUNTIME_DIR", dir_.path().toLocal8Bit().constData(), 1);
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Processes events until the condition holds or five seconds pass.
    static bool WaitFor(const std::function<bool()>& condition) {
        const QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired()) {
            // This does not wait for events to come; 20 is the most milliseconds it spends on
            // those already there. The loop around it does the waiting.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Asks once more, since the last round of events may have met the condition just as the
        // time ran out.
        return condition();
    }

    // Lets the listener handle whatever has arrived.
    static void Settle() {
        // The full 200 ms pass each time. It serves checks that nothing more happens, for which
        // there is no condition to wait for.
        const QDeadlineTimer deadline(200);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    // Members are destroyed in reverse order: the directory is removed first, then the two
    // variables get their old values back.
    EnvGuard xdg_{"XDG_RUNTIME_DIR"};
    EnvGuard tmp_{"TMPDIR"};
    QTemporaryDir dir_;
};

InstanceMarker TakeMarker() {
    InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    EXPECT_TRUE(std::holds_alternative<InstanceMarker>(lookup));
    // If the lookup gave another alternative, the expectation above reports it and std::get then
    // throws, which ends the test.
    return std::get<InstanceMarker>(std::move(lookup));
}

TEST_F(SingleInstance, FirstCopyOwnsTheMarkerFile) {
    const InstanceMarker marker = TakeMarker();
    EXPECT_TRUE(marker.IsOwner());
    EXPECT_EQ(marker.ListenName(), Path(kMarker));
    struct stat info {};
    // The lock file is separate from the socket, and its permission bits must be exactly read and
    // write for the user.
    ASSERT_EQ(::stat(Path(kMarker + QStringLiteral(".lock")).toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST_F(SingleInstance, SecondCopyFindingNobodyListeningRunsWithoutTakingTheSocket) {
    // A holder of the marker that has not started listening.
    const int held = ::open(Path(kMarker + QStringLiteral(".lock")).toLocal8Bit().constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // An flock lock belongs to the open file description, not to the process. The lookup below
    // opens the file anew and so meets this lock as it would another process's, which lets one
    // process play both copies.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    InstanceMarker second = TakeMarker();
    EXPECT_FALSE(second.IsOwner());
    const RestoreListener listener(second, [] {});
    EXPECT_FALSE(listener.IsListening());
    EXPECT_FALSE(QFileInfo::exists(Path(kMarker)));
    ::close(held);
}

TEST_F(SingleInstance, OwnerListensBeforeItHasAnEventLoop) {
    // The first copy has no window and runs no event loop yet: a second copy still finds it,
    // and its message waits until the listener is set up.
    InstanceMarker first = TakeMarker();
    ASSERT_TRUE(first.IsOwner());
    InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    auto* window = std::get_if<std::unique_ptr<RunningWindow>>(&lookup);
    ASSERT_NE(window, nullptr);
    // Succeeds although no events are processed yet: the socket is already listening, so the
    // system holds the connection and its bytes until the listener picks them up.
    EXPECT_TRUE((*window)->PostRestoreApp());
    int restored = 0;
    const RestoreListener listener(first, [&restored] { ++restored; });
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
}

TEST_F(SingleInstance, SecondCopyFindsTheRunningWindowAndRestoresIt) {
    InstanceMarker first = TakeMarker();
    int restored = 0;
    const RestoreListener listener(first, [&restored] { ++restored; });
    ASSERT_TRUE(listener.IsListening());

    InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    auto* window = std::get_if<std::unique_ptr<RunningWindow>>(&lookup);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE((*window)->PostRestoreApp());
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
    // WaitFor returns at the first call of the callback; the extra time would reveal a second call
    // for the same message.
    Settle();
    EXPECT_EQ(restored, 1);
}

TEST_F(SingleInstance, SocketIsOpenToTheUserOnly) {
    InstanceMarker first = TakeMarker();
    const RestoreListener listener(first, [] {});
    ASSERT_TRUE(listener.IsListening());
    struct stat info {};
    ASSERT_EQ(::stat(Path(kMarker).toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The mask 077 covers the group's and the others' bits, all of which must be clear.
    EXPECT_EQ(info.st_mode & 077, 0U);
}

TEST_F(SingleInstance, ListenerActsOnTheMessageOnlyAndSurvivesAnythingElse) {
    InstanceMarker first = TakeMarker();
    int restored = 0;
    const RestoreListener listener(first, [&restored] { ++restored; });
    ASSERT_TRUE(listener.IsListening());

    const RestoreMessageBytes message = EncodeRestoreMessage();
    const QByteArray valid(reinterpret_cast<const char*>(message.data()), message.size());
    QByteArray wrongNumber = valid;
    // Changes the first word from 0x05F4 to 0x0501, so the length is right and the number is not.
    wrongNumber[0] = '\x01';
    const QByteArray inputs[] = {QByteArray("garbage"),       wrongNumber,
                                 valid + QByteArray(1, '\0'), valid + valid,
                                 QByteArray(1 << 20, '\xF4'), valid.left(11)};

    for (const QByteArray& input : inputs) {
        QLocalSocket client;
        client.connectToServer(first.ListenName());
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(input);
        // The result is left unchecked on purpose of the case: the listener may drop the 1 MiB
        // input before all of it is written.
        client.waitForBytesWritten(200);
        // Gives the listener time to read the input before the connection is cut, so that it
        // judges the bytes and not just an early end.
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
        // Must be longer than the listener waits for a peer. With a shorter time the abort below
        // would come while the listener still waits, and a complete message would be followed by
        // the end of its connection.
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
        // Lets the listener accept as the connections come; otherwise they would pile up in the
        // socket's queue and later ones might not connect.
        QCoreApplication::processEvents();
    }
    InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    auto* window = std::get_if<std::unique_ptr<RunningWindow>>(&lookup);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE((*window)->PostRestoreApp());
    // The silent sockets are still open here, as the vector holds them until the test ends.
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
}

TEST_F(SingleInstance, StaleSocketOfAnEndedCopyIsTakenOver) {
    // A socket file nobody listens on, as a killed copy leaves it.
    const QByteArray path = Path(kMarker).toLocal8Bit();
    // bind creates the socket file and closing the descriptor does not remove it. With no listen
    // call, the path exists but nothing accepts a connection there.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and one byte is left out of the copy, so the path stays
    // terminated even if it is cut.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);

    InstanceMarker first = TakeMarker();
    // Ownership follows the lock, which nobody holds here; the leftover socket file does not
    // count.
    ASSERT_TRUE(first.IsOwner());
    int restored = 0;
    const RestoreListener listener(first, [&restored] { ++restored; });
    ASSERT_TRUE(listener.IsListening());
    InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    auto* window = std::get_if<std::unique_ptr<RunningWindow>>(&lookup);
    ASSERT_NE(window, nullptr);
    (*window)->PostRestoreApp();
    EXPECT_TRUE(WaitFor([&restored] { return restored == 1; }));
}

TEST_F(SingleInstance, MarkerGoesWithAProcessKilledOutright) {
    // The child reports through this pipe once its lookup is done, so the parent does not search
    // before the marker exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never return from the test body: it would run the fixture's cleanup and
    // remove the directory the parent still uses. It stays in this block until it is killed.
    if (child == 0) {
        const InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
        const auto* marker = std::get_if<InstanceMarker>(&lookup);
        const char state = (marker != nullptr && marker->IsOwner()) ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &state, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char state = 0;
    // The parent has closed its own writing end, so if the child dies early the read returns 0
    // instead of blocking forever.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(state, 'y');

    // The child holds the marker and listens: a second copy reaches it.
    const InstanceLookup second = FindRunningInstance(kTitle, kMarker);
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<RunningWindow>>(second));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // SIGKILL lets the child clean up nothing; the system releases its lock as it closes the
    // descriptors. Waiting for the child first makes sure that this has happened.
    EXPECT_TRUE(TakeMarker().IsOwner());
}

TEST_F(SingleInstance, WithoutRuntimeDirectoryUsesAPrivateOneInTmp) {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", dir_.path().toLocal8Bit().constData(), 1);
    const InstanceMarker marker = TakeMarker();
    EXPECT_TRUE(marker.IsOwner());
    const QString privateDir =
        dir_.filePath(QStringLiteral("radixel-%1").arg(static_cast<qulonglong>(::getuid())));
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a directory would fail the check below.
    // For user id 1000 the directory is "radixel-1000".
    ASSERT_EQ(::lstat(privateDir.toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700U);
    EXPECT_EQ(marker.ListenName(), privateDir + QLatin1Char('/') + kMarker);
}

TEST_F(SingleInstance, PrivateDirectoryOthersMayEnterIsRefused) {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", dir_.path().toLocal8Bit().constData(), 1);
    const QString privateDir =
        dir_.filePath(QStringLiteral("radixel-%1").arg(static_cast<qulonglong>(::getuid())));
    ASSERT_EQ(::mkdir(privateDir.toLocal8Bit().constData(), 0755), 0);
    // mkdir's mode is reduced by the umask: with 077 the directory would come out as 0700 and be
    // acceptable. chmod sets the bits regardless.
    ASSERT_EQ(::chmod(privateDir.toLocal8Bit().constData(), 0755), 0);
    const InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    const auto* failure = std::get_if<MarkerFailure>(&lookup);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->message, QString::fromLocal8Bit(std::strerror(EACCES)));
}

TEST_F(SingleInstance, MarkerThatCannotBeCreatedGivesTheSystemText) {
    ::setenv("XDG_RUNTIME_DIR", dir_.filePath(QStringLiteral("missing")).toLocal8Bit().constData(),
             1);
    const InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    const auto* failure = std::get_if<MarkerFailure>(&lookup);
    ASSERT_NE(failure, nullptr);
    // The parent directory "missing" is never created, so the text expected is that of ENOENT.
    EXPECT_EQ(failure->message, QString::fromLocal8Bit(std::strerror(ENOENT)));
}

} // namespace
} // namespace radixel::platform
