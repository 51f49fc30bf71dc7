// Where the marker lives: the session's name, the runtime directory and its fallback, and the
// texts of a marker that cannot be made.
#include "singleinstancefixture.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace radixel::platform {
namespace {

// Which environments are one graphical session.
struct SessionPair {
    const char* name;
    // In these four fields nullptr means the variable is unset, which NameIn keeps apart from an
    // empty value.
    const char* waylandA;
    const char* displayA;
    const char* waylandB;
    const char* displayB;
    bool same;
};

// gtest calls this to name the row in a failure message; without it the struct would be shown as
// raw bytes.
void PrintTo(const SessionPair& row, std::ostream* out) {
    *out << row.name;
}

class Session : public SingleInstance, public testing::WithParamInterface<SessionPair> {
protected:
    // Changes the real environment of the process, because SessionMarkerName is given only the
    // marker and has to learn the session from the variables. Both variables are set or unset on
    // each call, so nothing of environment A is left when B is tried. The fixture's guards put the
    // old values back.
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

// The runtime directory is fixed because one row needs it: the relative "wayland-0" must equal
// "/run/user/1000/wayland-0". Only names are compared, no marker is taken there.
TEST_P(Session, SharesTheMarkerExactlyWhenItIsTheSameSession) {
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    const SessionPair& pair = GetParam();
    const QString a = NameIn(pair.waylandA, pair.displayA);
    const QString b = NameIn(pair.waylandB, pair.displayB);
    // Compares in both directions: ":0" and ":0.1" must give one name, while ":81" and ":82" must
    // give two.
    EXPECT_EQ(a == b, pair.same) << a.toStdString() << " / " << b.toStdString();
    // Whatever the display's name holds, the marker's name is a plain file name.
    static const QRegularExpression plain(QStringLiteral("^RadixelTestMarker-[0-9a-f]{16}$"));
    EXPECT_TRUE(plain.match(a).hasMatch()) << a.toStdString();
}

// When WAYLAND_DISPLAY is set, it alone decides: "wayland-0" with ":0" and with ":1" is one
// session, but ":0" with and without "wayland-0" is two. For plain X11 the screen number and the
// "unix" prefix do not count, while a host does, so ":10" and "localhost:10" differ.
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
    // The session is read from DISPLAY at the time of the lookup, so this marker keeps belonging
    // to :81 after the variable changes below.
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
    // ":81.0" is a screen of display :81, so this third start must reach the first copy although
    // the second was started last.
    EXPECT_TRUE(SecondStartRestores());
    EXPECT_TRUE(WaitFor([&restored81] { return restored81 == 1; }));
    // Gives a message that went to the wrong copy time to arrive; without the wait the zero below
    // would prove little.
    Settle();
    EXPECT_EQ(restored82, 0);
}

// Runtime directories that must not be trusted; make gives the descriptors it keeps open.
struct UntrustedDirectory {
    const char* name;
    // Builds the bad directory at path, which does not exist yet. The caller closes the returned
    // descriptors, and only after its lookup.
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
    // This sets TMPDIR and works out the path but creates nothing, so the lookup itself has to
    // make the private directory.
    const QString fallback = UseFallback();

    const InstanceMarker marker = TakeMarker();
    EXPECT_TRUE(marker.IsOwner());
    EXPECT_EQ(marker.ListenName(), fallback + QLatin1Char('/') + SessionMarkerName(kMarker));
    // Closed only now: closing earlier would drop the squatter's lock and listener, and that row
    // would no longer test a held marker.
    for (const int fd : kept) {
        ::close(fd);
    }
}

// mkdir's mode is cut by the umask, so chmod sets it again exactly. With a umask of 077, 0755
// would otherwise become 0700, and the directory would be private after all. The empty result lets
// a table row return this call directly.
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
    // The test process plays the other program itself. flock belongs to the open file, not to the
    // process, so a lookup that opened this lock file again would find it held.
    const int lock = ::open(Local(base + QStringLiteral(".lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Local(base).constData(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener, 16), 0);
    // Shows that the trap works: a lookup that used this directory would find a live listener, so
    // passing it over cannot be an accident.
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
                               // The mode is already a private 0700, so the owner is the only
                               // thing wrong. Root could still enter, so trying access would not
                               // reveal it.
                               EXPECT_EQ(::chown(Local(path).constData(), 65534, 65534), 0);
                               return std::vector<int>{};
                           },
                           true},
        UntrustedDirectory{"symbolic_link",
                           [](const QString& path) {
                               // The target is a proper private directory, so the link is the only
                               // reason to refuse; a check that followed it would see nothing
                               // wrong.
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
    // The path is not needed here; TMPDIR is set so that a fallback, if one were used, would stay
    // inside the test's directory.
    UseFallback();
    QString first;
    {
        // The block ends the first copy, so the next start can become owner in its turn.
        const InstanceMarker marker = TakeMarker();
        EXPECT_TRUE(marker.IsOwner());
        first = marker.ListenName();
    }
    // Called only for its side effect on the directory. If the first start had fallen back to
    // TMPDIR because the directory was missing, the next could now choose another place, and two
    // running copies would not find each other.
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
                             // The parameter cannot serve as the test's name, since gtest allows
                             // no '/' or '-' there. "missing" has no slash and becomes
                             // parent_exists; "missing-parent/runtime" becomes parent_missing.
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
    // lstat does not follow links, so a symbolic link to a directory would fail the next check.
    ASSERT_EQ(::lstat(Local(privateDir).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700U);
    EXPECT_EQ(marker.ListenName(), privateDir + QLatin1Char('/') + SessionMarkerName(kMarker));
}

TEST_F(SingleInstance, PrivateDirectoryOthersMayEnterIsRefused) {
    ::unsetenv("XDG_RUNTIME_DIR");
    // The same mode in XDG_RUNTIME_DIR is merely passed over, but there is nothing to fall back to
    // after the private directory, so the lookup must end in a failure.
    MakeDirectory(UseFallback(), 0755);
    const InstanceLookup lookup = FindRunningInstance(kTitle, kMarker);
    const auto* failure = std::get_if<MarkerFailure>(&lookup);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->message, QString::fromLocal8Bit(std::strerror(EACCES)));
}

TEST_F(SingleInstance, MarkerThatCannotBeCreatedGivesTheSystemText) {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", Local(Path(QStringLiteral("missing"))).constData(), 1);
    // The private directory's parent is missing too, and the lookup is expected to report that,
    // not to create the whole path.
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
        // The parent reads until the pipe closes. _exit then ends the child without destructors or
        // exit handlers, so the leak check does not run there either.
        [[maybe_unused]] const ssize_t written = ::write(ends[1], text.constData(), text.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray text;
    char chunk[256];
    // Ends at 0, which comes once no write end is open; that is why the parent closed its own
    // first, or read would wait forever. Reading before waitpid also keeps a child with a long
    // text from blocking on a full pipe.
    for (ssize_t got = 0; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) {
        text.append(chunk, got);
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Decoded only when complete, because a chunk boundary may split a UTF-8 character.
    return QString::fromUtf8(text);
}

TEST_F(SingleInstance, FailureTextIsInTheUsersLanguageBeforeTheProgramSetsItsLocale) {
    // The process's own locale stays "C", as it is before the application object exists.
    ::setenv("LOCPATH", RADIXEL_TEST_LOCALES, 1);
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    ::unsetenv("XDG_RUNTIME_DIR");
    // Brings about the same EACCES failure as in PrivateDirectoryOthersMayEnterIsRefused, this
    // time with a Russian text expected. LANGUAGE is unset above because gettext would prefer it
    // to LC_ALL.
    MakeDirectory(UseFallback(), 0755);
    EXPECT_EQ(FailureTextInAChild(), QStringLiteral("Отказано в доступе"));
}

} // namespace
} // namespace radixel::platform
