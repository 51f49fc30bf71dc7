/*
 * Checks the bytes of the restore message and the reader that decides whether a peer has sent it.
 * The encoder is first compared with literal bytes, and its output then feeds the reader cases,
 * whole, cut up or changed in one place by small helpers. A reader takes chunks through Feed,
 * reports a provisional state after them, and gives its decision at Finish, when the connection
 * has ended. A complete message therefore restores nothing by itself: more bytes may still follow
 * and spoil it.
 */
#include "platform/restoremessage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace radixel::platform {
namespace {

using State = RestoreMessageReader::State;
using Bytes = std::vector<std::uint8_t>;

Bytes Message() {
    return EncodeRestoreMessage();
}

// The message with tokens "tok" and "id_TIME5".
Bytes TokenMessage() {
    return EncodeRestoreMessage({"tok", "id_TIME5"});
}

// Cuts the half-open range [from, to) out of the message without tokens. Both ends must lie within
// its kRestoreHeaderSize bytes, with from not above to, since the iterators are not checked.
Bytes Slice(std::size_t from, std::size_t to) {
    const Bytes message = Message();
    return {message.begin() + static_cast<std::ptrdiff_t>(from),
            message.begin() + static_cast<std::ptrdiff_t>(to)};
}

// Works on its own copy, so a case can change one byte without touching the message it started
// from. An index past the end makes at() throw instead of writing outside the buffer.
Bytes With(Bytes bytes, std::size_t index, std::uint8_t value) {
    bytes.at(index) = value;
    return bytes;
}

TEST(RestoreMessage, IsThreeLittleEndianWordsOfTheMessageAndZeros) {
    // The first word is 0x05F4, or 1524, stored low byte first: 0xF4 + 0x05 * 256 = 244 + 1280.
    EXPECT_EQ(Message(), (Bytes{0xF4, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(RestoreMessage, CarriesTheTokensAfterTheirLengths) {
    // The second and third words are the token lengths, 3 and 8. The tokens follow from offset 12
    // without separators or a NUL, so "id_TIME5" starts at 12 + 3 = 15 and the message has 23
    // bytes.
    EXPECT_EQ(TokenMessage(), (Bytes{0xF4, 0x05, 0,   0,   3,   0,   0,   0,   8,   0,   0,  0,
                                     't',  'o',  'k', 'i', 'd', '_', 'T', 'I', 'M', 'E', '5'}));
    // Tokens that are not valid are left out: the plain message remains.
    EXPECT_EQ(EncodeRestoreMessage({"a b", std::string(kMaxTokenLength + 1, 'x')}), Message());
}

TEST(RestoreMessage, TokensArePrintableAsciiOfBoundedLength) {
    struct Row {
        std::string token;
        bool valid;
    };
    // '!' (0x21) and '~' (0x7E) are the ends of the accepted range; the space (0x20) and 0x7F lie
    // just outside it. The row with a NUL passes its length, because a string built from the bare
    // literal would end after "a".
    const Row rows[] = {{"x", true},
                        {"!~", true},
                        {std::string(kMaxTokenLength, 'z'), true},
                        {"", false},
                        {std::string(kMaxTokenLength + 1, 'z'), false},
                        {"a b", false},
                        {"a\tb", false},
                        {std::string("a\0b", 3), false},
                        {"\x7F", false},
                        {"\xd1\x84", false}};
    for (const Row& row : rows) {
        EXPECT_EQ(IsValidToken(row.token), row.valid) << '"' << row.token << '"';
    }
}

TEST(RestoreMessage, ReaderGivesTheTokensOfACompleteMessageOnly) {
    RestoreMessageReader reader;
    const Bytes message = TokenMessage();
    // Holds back the last of the 23 bytes. Both lengths and the whole first token have arrived by
    // then, yet the reader must not hand out a partial result.
    reader.Feed({message.data(), message.size() - 1});
    EXPECT_EQ(reader.Tokens(), ActivationTokens{});
    reader.Feed({message.data() + message.size() - 1, 1});
    EXPECT_EQ(reader.Finish(), State::Restore);
    EXPECT_EQ(reader.Tokens(), (ActivationTokens{"tok", "id_TIME5"}));
}

// One connection as the reader sees it: each chunk is one Feed call, so the same bytes can be
// split in different ways. The name becomes part of the test's name and must be unique, made of
// letters, digits and underscores.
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
    // Finish turns Complete into Restore; Incomplete and Rejected both end as Rejected.
    EXPECT_EQ(reader.Finish(), GetParam().finished);
    // Nothing changes the decision once the connection has ended.
    EXPECT_EQ(reader.Feed(Message()), State::Rejected);
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Needs at least one byte, as pop_back on an empty vector is undefined.
Bytes Shortened(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

std::vector<Bytes> ByteByByte(const Bytes& bytes) {
    std::vector<Bytes> chunks;
    for (const std::uint8_t b : bytes) {
        chunks.push_back({b});
    }
    return chunks;
}

// The lengths decide how early a case fails. Setting byte 4 to 1 announces one token byte, so the
// reader still waits and is Incomplete. Setting byte 5 to 2 announces 2 * 256 = 512 bytes, which
// is over the limit and is rejected without waiting for them. In "slow_message_then_more" the
// reader is Complete at the twelfth byte and the thirteenth turns it to Rejected.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RestoreMessageRead,
    testing::Values(
        ReadCase{"whole", {Message()}, State::Complete, State::Restore},
        ReadCase{"byte_by_byte", ByteByByte(Message()), State::Complete, State::Restore},
        ReadCase{"two_halves",
                 {Slice(0, 5), Slice(5, kRestoreHeaderSize)},
                 State::Complete,
                 State::Restore},
        ReadCase{"nothing", {}, State::Incomplete, State::Rejected},
        ReadCase{"empty_chunks", {Bytes{}, Bytes{}}, State::Incomplete, State::Rejected},
        ReadCase{
            "eleven_bytes", {Slice(0, kRestoreHeaderSize - 1)}, State::Incomplete, State::Rejected},
        ReadCase{"other_message", {With(Message(), 0, 0xF5)}, State::Rejected, State::Rejected},
        ReadCase{"big_endian",
                 {Bytes{0, 0, 0x05, 0xF4, 0, 0, 0, 0, 0, 0, 0, 0}},
                 State::Rejected,
                 State::Rejected},
        // A parameter announces a token that never comes.
        ReadCase{"wparam_set", {With(Message(), 4, 1)}, State::Incomplete, State::Rejected},
        ReadCase{"lparam_huge", {With(Message(), 11, 0x80)}, State::Rejected, State::Rejected},
        ReadCase{"token_too_long", {With(Message(), 5, 2)}, State::Rejected, State::Rejected},
        ReadCase{"with_tokens", {TokenMessage()}, State::Complete, State::Restore},
        ReadCase{"with_tokens_byte_by_byte", ByteByByte(TokenMessage()), State::Complete,
                 State::Restore},
        ReadCase{"token_short", {Shortened(TokenMessage())}, State::Incomplete, State::Rejected},
        ReadCase{"token_then_more", {TokenMessage(), Bytes{'x'}}, State::Rejected, State::Rejected},
        ReadCase{
            "token_with_space", {With(TokenMessage(), 13, ' ')}, State::Rejected, State::Rejected},
        ReadCase{"token_with_nul", {With(TokenMessage(), 20, 0)}, State::Rejected, State::Rejected},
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
