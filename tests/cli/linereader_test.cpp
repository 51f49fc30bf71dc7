#include "cli/linereader.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace radixel::cli {
namespace {

// One answer of the input to a read: bytes (handed out over several reads when the room is
// smaller), or a failure with this errno. After the last piece the input is at its end.
struct Piece {
    std::string bytes;
    int error = 0;
};

Piece Failure(int error) {
    return {{}, error};
}

// An input that answers each read with its next piece, and notes every read in a log shared
// with the test.
class ScriptedInput {
public:
    ScriptedInput(std::vector<Piece> pieces, std::shared_ptr<std::string> log)
        : pieces_(std::make_shared<std::vector<Piece>>(std::move(pieces))), log_(std::move(log)) {}

    std::ptrdiff_t operator()(int /*descriptor*/, std::span<char> room) {
        *log_ += "read ";
        if (*next_ == pieces_->size()) {
            return 0;
        }
        Piece& piece = (*pieces_)[*next_];
        if (piece.error != 0) {
            ++*next_;
            errno = piece.error;
            return -1;
        }
        const std::size_t size = std::min(room.size(), piece.bytes.size());
        std::copy_n(piece.bytes.begin(), size, room.begin());
        piece.bytes.erase(0, size);
        if (piece.bytes.empty()) {
            ++*next_;
        }
        return static_cast<std::ptrdiff_t>(size);
    }

private:
    std::shared_ptr<std::vector<Piece>> pieces_;
    std::shared_ptr<std::size_t> next_ = std::make_shared<std::size_t>(0);
    std::shared_ptr<std::string> log_;
};

constexpr const char* kDropped = "(dropped)";

struct Read {
    std::vector<std::string> lines; // kDropped for a line that did not fit
    int error;
};

Read ReadAll(
    LineReader& reader, const std::function<void()>& beforeWaiting = [] {}) {
    Read read{{}, 0};
    while (const auto line = reader.Next(beforeWaiting)) {
        read.lines.push_back(reader.Dropped() ? kDropped : std::string(line->begin(), line->end()));
    }
    read.error = reader.Error();
    return read;
}

struct ReaderCase {
    const char* name;
    std::vector<Piece> input;
    std::size_t memoryLimit;
    std::vector<std::string> lines;
    int error;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

class LineReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(LineReaderTest, HandsOnEachCompleteLine) {
    const ReaderCase& c = GetParam();
    LineReader reader(0, ScriptedInput(c.input, std::make_shared<std::string>()), c.memoryLimit);
    const Read read = ReadAll(reader);
    EXPECT_EQ(read.lines, c.lines);
    EXPECT_EQ(read.error, c.error);
    // Once ended, it stays ended.
    EXPECT_FALSE(reader.Next([] {}));
}

const std::string kLongLine(3 * LineReader::kChunk + 5, '7');
constexpr std::size_t kNoLimit = LineReader::kNoLimit;

INSTANTIATE_TEST_SUITE_P(
    Input, LineReaderTest,
    testing::Values(
        ReaderCase{"whole_lines", {{"a\nb\n"}}, kNoLimit, {"a", "b"}, 0},
        ReaderCase{"last_line_without_newline", {{"a\nb"}}, kNoLimit, {"a", "b"}, 0},
        ReaderCase{"empty_lines", {{"\n\n"}}, kNoLimit, {"", ""}, 0},
        ReaderCase{"empty_input", {}, kNoLimit, {}, 0},
        ReaderCase{"line_across_reads", {{"ab"}, {"c\nd"}, {"e\n"}}, kNoLimit, {"abc", "de"}, 0},
        ReaderCase{"a_byte_a_read", {{"1"}, {"2"}, {"\n"}, {"3"}}, kNoLimit, {"12", "3"}, 0},
        ReaderCase{"bytes_as_they_came",
                   {{std::string("x\xff\0\r\n", 5)}},
                   kNoLimit,
                   {std::string("x\xff\0\r", 4)},
                   0},
        ReaderCase{"interrupted_read_retried",
                   {{"a\n"}, Failure(EINTR), {"b\n"}},
                   kNoLimit,
                   {"a", "b"},
                   0},
        ReaderCase{
            "failure_after_whole_lines", {{"a\nb\n"}, Failure(EIO)}, kNoLimit, {"a", "b"}, EIO},
        // "12" may be the start of "123": what a failed read cut short is not handed on.
        ReaderCase{"failure_cuts_a_line_short",
                   {{"ff\n12"}, Failure(EAGAIN), {"3\n"}},
                   kNoLimit,
                   {"ff"},
                   EAGAIN},
        ReaderCase{"failure_at_once", {Failure(EBADF)}, kNoLimit, {}, EBADF},
        ReaderCase{
            "line_longer_than_the_buffer", {{kLongLine + "\n2\n"}}, kNoLimit, {kLongLine, "2"}, 0},
        ReaderCase{
            "line_with_its_newline_at_the_limit", {{"1234567\n89\n"}}, 8, {"1234567", "89"}, 0},
        ReaderCase{"line_beyond_the_limit_dropped_to_its_end",
                   {{"ab\n0123"}, {"456789"}, {"abcdefgh"}, {"ij\ncd\n"}},
                   8,
                   {"ab", kDropped, "cd"},
                   0},
        ReaderCase{"last_line_beyond_the_limit", {{"ab\n0123456789"}}, 8, {"ab", kDropped}, 0},
        ReaderCase{"a_dropped_line_cut_short_is_not_reported",
                   {{"ab\n0123456789"}, Failure(EIO)},
                   8,
                   {"ab"},
                   EIO}),
    [](const testing::TestParamInfo<ReaderCase>& row) { return std::string(row.param.name); });

// Answers must go out before the reader waits for more input, but not once a line: with lines
// already read nothing waits.
TEST(LineReaderWaitingTest, BeforeWaitingRunsBeforeEveryReadAndOnlyThen) {
    const auto log = std::make_shared<std::string>();
    LineReader reader(0, ScriptedInput({{"a\nb\n"}, {"c"}, {"\n"}}, log));
    const auto beforeWaiting = [&] { *log += "wait "; };
    while (const auto line = reader.Next(beforeWaiting)) {
        *log += std::string(line->begin(), line->end()) + " ";
    }
    EXPECT_EQ(*log, "wait read a b wait read wait read c wait read ");
}

} // namespace
} // namespace radixel::cli
