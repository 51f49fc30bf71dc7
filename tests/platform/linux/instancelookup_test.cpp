// Taking the marker, and a second start reaching the copy that holds it.
#include "singleinstancefixture.h"

namespace radixel::platform {
namespace {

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

} // namespace
} // namespace radixel::platform
