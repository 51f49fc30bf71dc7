#include "cli/checkedoutput.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace radixel::cli {
namespace {

// How an output answers one write: it takes at most `most` bytes, or fails with `error`.
struct Answer {
    std::size_t most;
    int error = 0;
};

constexpr std::size_t kAll = std::string::npos;

Answer Failure(int error) {
    return {0, error};
}

// What the output received, and how often it was written to.
struct Received {
    std::string bytes;
    int writes = 0;
};

// An output that answers the writes in turn from its script and takes all it is given once the
// script has run out.
WriteFunction ScriptedOutput(std::vector<Answer> script, std::shared_ptr<Received> received) {
    auto next = std::make_shared<std::size_t>(0);
    return [script = std::move(script), received, next](int, std::string_view bytes) {
        ++received->writes;
        const Answer answer = *next < script.size() ? script[(*next)++] : Answer{kAll};
        if (answer.error != 0) {
            errno = answer.error;
            return std::ptrdiff_t{-1};
        }
        const std::string_view taken = bytes.substr(0, answer.most);
        received->bytes += taken;
        return static_cast<std::ptrdiff_t>(taken.size());
    };
}

struct OutputCase {
    const char* name;
    std::vector<std::string> texts; // written one by one, then flushed
    std::vector<Answer> script;
    std::string received;
    int error;
    int writes;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckedOutputTest : public testing::TestWithParam<OutputCase> {};

TEST_P(CheckedOutputTest, WritesEveryByteOrKeepsTheFirstFailure) {
    const OutputCase& c = GetParam();
    const auto received = std::make_shared<Received>();
    CheckedOutput output(1, ScriptedOutput(c.script, received));
    for (const std::string& text : c.texts) {
        output.Write(text);
    }
    output.Flush();
    EXPECT_EQ(received->bytes, c.received);
    EXPECT_EQ(output.Error(), c.error);
    EXPECT_EQ(received->writes, c.writes);
}

std::string Repeated(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

const std::string kBlockLess1(CheckedOutput::kBlock - 1, 'x');
const std::string kLong(2 * CheckedOutput::kBlock + 3, 'y');

INSTANTIATE_TEST_SUITE_P(
    Writes, CheckedOutputTest,
    testing::Values(
        OutputCase{"short_writes", {"hello, ", "world"}, {{3}, {3}, {1}}, "hello, world", 0, 4},
        OutputCase{"interrupted_writes_retried",
                   {"abcdef"},
                   {Failure(EINTR), {2}, Failure(EINTR)},
                   "abcdef",
                   0,
                   4},
        OutputCase{"failure_ends_the_writing",
                   {"abc", std::string(CheckedOutput::kBlock, 'z'), "def"},
                   {{1}, Failure(EPIPE)},
                   "a",
                   EPIPE,
                   2},
        // write() taking nothing would loop for ever.
        OutputCase{"nothing_taken_is_a_failure", {"abc"}, {{0}}, "", EIO, 1},
        OutputCase{"small_texts_gathered_in_one_write",
                   std::vector<std::string>(1000, "ab"),
                   {},
                   Repeated("ab", 1000),
                   0,
                   1},
        OutputCase{"a_text_beyond_the_block_flushes_it_first",
                   {kBlockLess1, "ab"},
                   {},
                   kBlockLess1 + "ab",
                   0,
                   2},
        OutputCase{"a_long_text_after_what_was_gathered",
                   {"ab", kLong, "cd"},
                   {{1}},
                   "ab" + kLong + "cd",
                   0,
                   4},
        OutputCase{"nothing_to_write", {}, {}, "", 0, 0}),
    [](const testing::TestParamInfo<OutputCase>& row) { return std::string(row.param.name); });

// Close flushes, then closes the descriptor: what was gathered reaches the reader, which then
// sees the end.
TEST(CheckedOutputCloseTest, FlushesAndCloses) {
    int ends[2];
#ifdef _WIN32
    ASSERT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
#else
    ASSERT_EQ(pipe(ends), 0);
#endif
    CheckedOutput output(ends[1]);
    output.Write("ab");
    output.Close();
    EXPECT_EQ(output.Error(), 0);
    char got[4] = {};
    EXPECT_EQ(read(ends[0], got, sizeof got), 2);
    EXPECT_EQ(std::string(got, 2), "ab");
    EXPECT_EQ(read(ends[0], got, sizeof got), 0);
    close(ends[0]);
}

#ifndef _WIN32
int ClosedDescriptor() {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    close(ends[0]);
    close(ends[1]);
    return ends[1];
}

// A stream closed from the start is no error while nothing is written to it; once something is,
// the close fails too, and the first failure is the one kept. (The Windows C runtime treats a
// closed descriptor as an invalid parameter; the program's own tests cover its missing streams.)
TEST(CheckedOutputCloseTest, AClosedDescriptorFailsOnlyWhenWrittenTo) {
    struct Row {
        const char* name;
        std::vector<Answer> script;
        std::string text;
        int error;
    };
    const Row rows[] = {{"never written", {}, "", 0},
                        {"written", {}, "ab", EBADF},
                        {"failed write", {Failure(EPIPE)}, "ab", EPIPE}};
    for (const Row& row : rows) {
        CheckedOutput output(ClosedDescriptor(),
                             ScriptedOutput(row.script, std::make_shared<Received>()));
        output.Write(row.text);
        output.Close();
        EXPECT_EQ(output.Error(), row.error) << row.name;
    }
}
#endif

} // namespace
} // namespace radixel::cli
