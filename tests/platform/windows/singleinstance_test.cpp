// The Windows marker: a named file mapping; a copy that finds it looks for the window by title.
#include "platform/singleinstance.h"

#include <gtest/gtest.h>
#include <variant>
#include <windows.h>

namespace radixel::platform {
namespace {

// Names of their own, so a running Radixel does not meet the tests, and one marker and one
// window title per test: ctest runs them at once, and FindWindowW sees every window of the
// session, another test's included.
QString TestName() {
    return QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
}

QString MarkerName() {
    return QStringLiteral("RadixelTestMarker-") + TestName();
}

QString Title() {
    return QStringLiteral("Radixel test window ") + TestName();
}

bool MappingExists(const QString& name) {
    const HANDLE mapping =
        OpenFileMappingW(FILE_MAP_READ, FALSE, reinterpret_cast<LPCWSTR>(name.utf16()));
    if (mapping == nullptr) {
        return false;
    }
    CloseHandle(mapping);
    return true;
}

// A top-level window with the title, as the running copy's main window would be.
class TitledWindow {
public:
    explicit TitledWindow(const QString& title) {
        window_ =
            CreateWindowExW(0, L"STATIC", reinterpret_cast<LPCWSTR>(title.utf16()), WS_OVERLAPPED,
                            0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    TitledWindow(const TitledWindow&) = delete;
    TitledWindow& operator=(const TitledWindow&) = delete;
    ~TitledWindow() { DestroyWindow(window_); }
    HWND get() const { return window_; }

private:
    HWND window_;
};

TEST(SingleInstanceWin, FirstCopyCreatesTheMarkerAndItGoesWithIt) {
    const QString marker = MarkerName();
    ASSERT_FALSE(MappingExists(marker));
    {
        InstanceLookup first = FindRunningInstance(Title(), marker);
        ASSERT_TRUE(std::holds_alternative<InstanceMarker>(first));
        EXPECT_TRUE(std::get<InstanceMarker>(first).IsOwner());
        EXPECT_TRUE(MappingExists(marker));
    }
    EXPECT_FALSE(MappingExists(marker));
}

TEST(SingleInstanceWin, SecondCopyWithoutAWindowRunsAsANormalCopy) {
    const QString marker = MarkerName();
    InstanceLookup first = FindRunningInstance(Title(), marker);
    ASSERT_TRUE(std::holds_alternative<InstanceMarker>(first));
    InstanceLookup second = FindRunningInstance(Title(), marker);
    ASSERT_TRUE(std::holds_alternative<InstanceMarker>(second));
    EXPECT_FALSE(std::get<InstanceMarker>(second).IsOwner());
}

TEST(SingleInstanceWin, SecondCopyFindsTheWindowAndPostsTheMessage) {
    const QString marker = MarkerName();
    InstanceLookup first = FindRunningInstance(Title(), marker);
    ASSERT_TRUE(std::holds_alternative<InstanceMarker>(first));
    const TitledWindow window(Title());
    ASSERT_NE(window.get(), nullptr);

    InstanceLookup second = FindRunningInstance(Title(), marker);
    auto* running = std::get_if<std::unique_ptr<RunningWindow>>(&second);
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE((*running)->PostRestoreApp());

    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, window.get(), WM_USER + 500, WM_USER + 500, PM_REMOVE));
    EXPECT_EQ(message.message, 1524U);
    EXPECT_EQ(message.wParam, 0U);
    EXPECT_EQ(message.lParam, 0);
}

TEST(SingleInstanceWin, SystemErrorTextIsTheSystemsMessage) {
    EXPECT_FALSE(SystemErrorText(ERROR_ACCESS_DENIED).isEmpty());
    EXPECT_FALSE(SystemErrorText(ERROR_ACCESS_DENIED).endsWith(QLatin1Char('\n')));
}

} // namespace
} // namespace radixel::platform
