#include "restoremessage.h"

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
    State expected;
};

class RestoreMessageRead : public testing::TestWithParam<ReadCase> {};

TEST_P(RestoreMessageRead, DecidesOnWhatArrived) {
    RestoreMessageReader reader;
    for (const Bytes& chunk : GetParam().chunks) {
        reader.Feed(chunk);
    }
    EXPECT_EQ(reader.state(), GetParam().expected);
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RestoreMessageRead,
    testing::Values(
        ReadCase{"whole", {Message()}, State::Restore},
        ReadCase{"byte_by_byte",
                 [] {
                     std::vector<Bytes> chunks;
                     for (std::uint8_t b : Message()) {
                         chunks.push_back({b});
                     }
                     return chunks;
                 }(),
                 State::Restore},
        ReadCase{"two_halves", {Slice(0, 5), Slice(5, kRestoreMessageSize)}, State::Restore},
        ReadCase{"nothing", {}, State::Incomplete},
        ReadCase{"empty_chunks", {Bytes{}, Bytes{}}, State::Incomplete},
        ReadCase{"eleven_bytes", {Slice(0, kRestoreMessageSize - 1)}, State::Incomplete},
        ReadCase{"other_message", {With(Message(), 0, 0xF5)}, State::Rejected},
        ReadCase{"big_endian", {Bytes{0, 0, 0x05, 0xF4, 0, 0, 0, 0, 0, 0, 0, 0}}, State::Rejected},
        ReadCase{"wparam_set", {With(Message(), 4, 1)}, State::Rejected},
        ReadCase{"lparam_set", {With(Message(), 11, 0x80)}, State::Rejected},
        ReadCase{"thirteen_bytes", {Concat(Message(), {0})}, State::Rejected},
        ReadCase{"message_then_more", {Message(), Bytes{0}}, State::Rejected},
        ReadCase{"two_messages", {Concat(Message(), Message())}, State::Rejected},
        ReadCase{"oversized", {Bytes(1 << 20, 0xF4)}, State::Rejected},
        ReadCase{"garbage_then_message", {Bytes{'G', 'E', 'T'}, Message()}, State::Rejected},
        ReadCase{"rejected_stays_rejected", {With(Message(), 1, 0), Message()}, State::Rejected}),
    [](const testing::TestParamInfo<ReadCase>& row) { return row.param.name; });

} // namespace
} // namespace radixel::platform
