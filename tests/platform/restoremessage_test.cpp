#include "platform/restoremessage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace radixel::platform {
namespace {

using State = RestoreMessageReader::State;
using Bytes = std::vector<std::uint8_t>;

Bytes Message() {
    const RestoreMessageBytes bytes = EncodeRestoreMessage();
    return {bytes.begin(), bytes.end()};
}

Bytes Slice(std::size_t from, std::size_t to) {
    const Bytes message = Message();
    return {message.begin() + static_cast<std::ptrdiff_t>(from),
            message.begin() + static_cast<std::ptrdiff_t>(to)};
}

Bytes With(Bytes bytes, std::size_t index, std::uint8_t value) {
    bytes.at(index) = value;
    return bytes;
}

TEST(RestoreMessage, IsThreeLittleEndianWordsOfTheMessageAndZeros) {
    EXPECT_EQ(Message(), (Bytes{0xF4, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

struct ReadCase {
    std::string name;
    std::vector<Bytes> chunks;
    State fed;      // after the chunks
    State finished; // after the peer has closed
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoreMessageRead : public testing::TestWithParam<ReadCase> {};

TEST_P(RestoreMessageRead, DecidesOnWhatArrivedWhenTheConnectionEnds) {
    RestoreMessageReader reader;
    for (const Bytes& chunk : GetParam().chunks) {
        reader.Feed(chunk);
    }
    EXPECT_EQ(reader.state(), GetParam().fed);
    EXPECT_EQ(reader.Finish(), GetParam().finished);
    // Nothing changes the decision once the connection has ended.
    EXPECT_EQ(reader.Feed(Message()), State::Rejected);
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Bytes> ByteByByte(const Bytes& bytes) {
    std::vector<Bytes> chunks;
    for (const std::uint8_t b : bytes) {
        chunks.push_back({b});
    }
    return chunks;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RestoreMessageRead,
    testing::Values(
        ReadCase{"whole", {Message()}, State::Complete, State::Restore},
        ReadCase{"byte_by_byte", ByteByByte(Message()), State::Complete, State::Restore},
        ReadCase{"two_halves",
                 {Slice(0, 5), Slice(5, kRestoreMessageSize)},
                 State::Complete,
                 State::Restore},
        ReadCase{"nothing", {}, State::Incomplete, State::Rejected},
        ReadCase{"empty_chunks", {Bytes{}, Bytes{}}, State::Incomplete, State::Rejected},
        ReadCase{"eleven_bytes",
                 {Slice(0, kRestoreMessageSize - 1)},
                 State::Incomplete,
                 State::Rejected},
        ReadCase{"other_message", {With(Message(), 0, 0xF5)}, State::Rejected, State::Rejected},
        ReadCase{"big_endian",
                 {Bytes{0, 0, 0x05, 0xF4, 0, 0, 0, 0, 0, 0, 0, 0}},
                 State::Rejected,
                 State::Rejected},
        ReadCase{"wparam_set", {With(Message(), 4, 1)}, State::Rejected, State::Rejected},
        ReadCase{"lparam_set", {With(Message(), 11, 0x80)}, State::Rejected, State::Rejected},
        ReadCase{"thirteen_bytes", {Concat(Message(), {0})}, State::Rejected, State::Rejected},
        ReadCase{"message_then_more", {Message(), Bytes{0}}, State::Rejected, State::Rejected},
        ReadCase{"slow_message_then_more", ByteByByte(Concat(Message(), {1, 2, 3})),
                 State::Rejected, State::Rejected},
        ReadCase{"two_messages", {Concat(Message(), Message())}, State::Rejected, State::Rejected},
        ReadCase{"oversized", {Bytes(1 << 20, 0xF4)}, State::Rejected, State::Rejected},
        ReadCase{"garbage_then_message",
                 {Bytes{'G', 'E', 'T'}, Message()},
                 State::Rejected,
                 State::Rejected},
        ReadCase{"rejected_stays_rejected",
                 {With(Message(), 1, 0), Message()},
                 State::Rejected,
                 State::Rejected}),
    [](const testing::TestParamInfo<ReadCase>& row) { return row.param.name; });

} // namespace
} // namespace radixel::platform
