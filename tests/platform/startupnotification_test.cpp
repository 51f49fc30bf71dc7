/*
 * Checks the text side of startup notification as plain functions, without a display. One reads
 * the launch time from the end of a startup id, one builds the message that removes an id, and one
 * cuts a message into chunks of 20 bytes. The last test chains the latter two, as the remove
 * message is what gets cut there.
 */
#include "platform/startupnotification.h"

#include <gtest/gtest.h>
#include <string>

namespace radixel::platform {
namespace {

struct TimeCase {
    std::string name;
    std::string startupId;
    // Empty when the id gives no usable time, which includes a time of 0.
    std::optional<std::uint32_t> time;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.startupId;
}

class LaunchTime : public testing::TestWithParam<TimeCase> {};

TEST_P(LaunchTime, IsReadFromTheIdsSuffix) {
    EXPECT_EQ(StartupIdTime(GetParam().startupId), GetParam().time);
}

// The digits after the last "_TIME" must run to the end of the id and fit 32 bits. 4294967295 is
// the largest value; one more gives no time instead of wrapping to 0. In "a_TIME1_TIME2" the first
// marker is passed over and the result is 2.
INSTANTIATE_TEST_SUITE_P(
    StartupIds, LaunchTime,
    testing::Values(TimeCase{"plain", "radixel-test-1_TIME12345", 12345},
                    TimeCase{"gnome_style", "gnome-shell/radixel/1234-0-host_TIME987654", 987654},
                    TimeCase{"largest", "id_TIME4294967295", 4294967295U},
                    TimeCase{"beyond_32_bits", "id_TIME4294967296", std::nullopt},
                    TimeCase{"far_beyond", "id_TIME99999999999999999999999", std::nullopt},
                    TimeCase{"leading_zeros", "id_TIME000042", 42},
                    TimeCase{"zero_is_now", "id_TIME0", std::nullopt},
                    TimeCase{"last_marker_counts", "a_TIME1_TIME2", 2},
                    TimeCase{"text_after_digits", "id_TIME123x", std::nullopt},
                    TimeCase{"sign", "id_TIME+123", std::nullopt},
                    TimeCase{"minus", "id_TIME-1", std::nullopt},
                    TimeCase{"no_digits", "id_TIME", std::nullopt},
                    TimeCase{"lower_case_marker", "id_time123", std::nullopt},
                    TimeCase{"no_marker", "radixel-test-1", std::nullopt},
                    TimeCase{"only_marker_and_time", "_TIME7", 7},
                    TimeCase{"empty", "", std::nullopt}),
    [](const testing::TestParamInfo<TimeCase>& row) { return row.param.name; });

struct RemoveCase {
    std::string name;
    std::string startupId;
    std::string message;
};

void PrintTo(const RemoveCase& c, std::ostream* os) {
    *os << c.startupId;
}

class RemoveMessage : public testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveMessage, NamesTheIdSoThatItReadsBackWhole) {
    EXPECT_EQ(StartupRemoveMessage(GetParam().startupId), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    StartupIds, RemoveMessage,
    testing::Values(RemoveCase{"plain", "radixel-test-1_TIME12345",
                               "remove: ID=radixel-test-1_TIME12345"},
                    RemoveCase{"slashes_and_equals", "a/b=c_TIME1", "remove: ID=a/b=c_TIME1"},
                    RemoveCase{"quote", "a\"b", R"(remove: ID="a\"b")"},
                    RemoveCase{"backslash", "a\\b", R"(remove: ID="a\\b")"},
                    RemoveCase{"space", "a b", R"(remove: ID="a b")"},
                    RemoveCase{"all_three", "\" \\", R"(remove: ID="\" \\")"},
                    RemoveCase{"trailing_backslash", "a\\", R"(remove: ID="a\\")"}),
    [](const testing::TestParamInfo<RemoveCase>& row) { return row.param.name; });

// The bytes the receiver joins again: every chunk in turn, up to the first NUL.
std::string Joined(const std::vector<StartupChunk>& chunks) {
    // Chunks are appended at their full size, padding included, so the caller can also check what
    // follows the message.
    std::string bytes;
    for (const StartupChunk& chunk : chunks) {
        bytes.append(chunk.data(), chunk.size());
    }
    return bytes;
}

TEST(StartupMessageChunks, CarryTheMessageAndItsNulInTwentyByteChunks) {
    // The expected count is length / 20 + 1 in whole numbers: 39 / 20 + 1 = 2, 40 / 20 + 1 = 3 and
    // 600 / 20 + 1 = 31.
    struct Case {
        std::size_t length;
        std::size_t chunks;
    };
    // The NUL needs a place of its own: 19 bytes fit one chunk, 20 take two.
    const Case cases[] = {{0, 1}, {1, 1}, {19, 1}, {20, 2}, {21, 2}, {39, 2}, {40, 3}, {600, 31}};
    for (const Case& c : cases) {
        std::string message(c.length, 'x');
        for (std::size_t i = 0; i < message.size(); ++i) {
            // The letters repeat every 26 bytes and the chunks every 20, so neighbouring chunks
            // differ and swapping them would show. A run of one letter would hide that.
            message[i] = static_cast<char>('a' + i % 26);
        }
        const std::vector<StartupChunk> chunks = StartupMessageChunks(message);
        ASSERT_EQ(chunks.size(), c.chunks) << "length " << c.length;
        const std::string bytes = Joined(chunks);
        EXPECT_EQ(bytes.substr(0, c.length), message) << "length " << c.length;
        // The rest, the terminating NUL included, is padding of NULs.
        EXPECT_EQ(bytes.find_first_not_of('\0', c.length), std::string::npos)
            << "length " << c.length;
    }
}

TEST(StartupMessageChunks, AreNoneForAMessageWithANulOfItsOwn) {
    // The explicit length of 14 keeps the NUL and the "b" after it in the string. A receiver that
    // reads up to the first NUL would lose the "b".
    EXPECT_TRUE(StartupMessageChunks(std::string("remove: ID=a\0b", 14)).empty());
}

TEST(StartupMessageChunks, SplitTheRemoveMessageWhereTheProtocolDoes) {
    const std::vector<StartupChunk> chunks =
        StartupMessageChunks(StartupRemoveMessage("radixel-test-1_TIME12345"));
    // "remove: ID=" has 11 bytes and the id 24, so with the NUL there are 36 bytes for two chunks.
    ASSERT_EQ(chunks.size(), 2U);
    EXPECT_EQ(std::string(chunks[0].data(), chunks[0].size()), "remove: ID=radixel-t");
    // Built from the pointer alone, this stops at the first NUL after 15 bytes. The first chunk is
    // full and has no NUL, so it needs its size.
    EXPECT_EQ(std::string(chunks[1].data()), "est-1_TIME12345");
}

} // namespace
} // namespace radixel::platform
