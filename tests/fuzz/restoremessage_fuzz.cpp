// The single-instance message reader, fed what a connection might deliver. Input: events, each
// a byte: 0xFF is the peer closing (Finish), any other value is a chunk of that many bytes
// (mod 16; 0 is an empty read) taken from what follows.
//
// Properties: after every event the state is what the connection so far calls for, decided here
// from all the bytes at once: Incomplete while fewer bytes arrived than the twelve of the numbers
// and the token lengths they announce, Complete for exactly WM_RESTOREAPP, lengths of at most
// kMaxTokenLength and tokens of printable ASCII without spaces while open, Restore once a
// connection that carried exactly that closes, Rejected for anything else (another number, a
// length beyond the limit, another character, more bytes, bytes after the close, a close before
// the end); Rejected never turns back, and Feed and Finish return the state they leave. A
// complete message gives its tokens, and encoding them gives back the bytes received.

#include "platform/restoremessage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using radixel::platform::kMaxTokenLength;
using radixel::platform::kRestoreHeaderSize;
using State = radixel::platform::RestoreMessageReader::State;

constexpr std::uint8_t kClose = 0xFF;

std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8U |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16U |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24U;
}

struct Connection {
    std::vector<std::uint8_t> received;
    bool closed = false;
    bool bytesAfterClose = false;

    // Whether the bytes so far can still become the message, and how long it is then.
    bool Admissible(std::size_t& total) const {
        total = kRestoreHeaderSize;
        if (received.size() < kRestoreHeaderSize) {
            return true;
        }
        if (Word(received, 0) != radixel::platform::WM_RESTOREAPP ||
            Word(received, 4) > kMaxTokenLength || Word(received, 8) > kMaxTokenLength) {
            return false;
        }
        total += Word(received, 4) + Word(received, 8);
        return received.size() <= total &&
               std::all_of(received.begin() + kRestoreHeaderSize, received.end(),
                           [](std::uint8_t c) { return c >= 0x21 && c <= 0x7E; });
    }

    State Expected() const {
        std::size_t total = 0;
        if (bytesAfterClose || !Admissible(total)) {
            return State::Rejected;
        }
        const bool whole = received.size() == total;
        if (closed) {
            return whole ? State::Restore : State::Rejected;
        }
        return whole ? State::Complete : State::Incomplete;
    }
};

[[noreturn]] void Broken(const char* property, const Connection& connection) {
    std::fprintf(stderr, "property broken: %s (after %zu bytes%s)\n", property,
                 connection.received.size(), connection.closed ? ", closed" : "");
    std::abort();
}

void CheckTokens(const radixel::platform::RestoreMessageReader& reader,
                 const Connection& connection) {
    const radixel::platform::ActivationTokens tokens = reader.Tokens();
    if (reader.state() != State::Complete && reader.state() != State::Restore) {
        if (!tokens.xdgActivation.empty() || !tokens.startupId.empty()) {
            Broken("only a complete message gives tokens", connection);
        }
        return;
    }
    if (radixel::platform::EncodeRestoreMessage(tokens) != connection.received) {
        Broken("the tokens encode to the bytes received", connection);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    radixel::platform::RestoreMessageReader reader;
    Connection connection;
    bool rejected = false;
    std::size_t pos = 0;
    while (pos < size) {
        const std::uint8_t event = data[pos++];
        State state{};
        if (event == kClose) {
            connection.closed = true;
            state = reader.Finish();
        } else {
            const std::size_t length = std::min<std::size_t>(event % 16U, size - pos);
            const std::span<const std::uint8_t> chunk(data + pos, length);
            pos += length;
            // Past a rejection the model need not grow: the state stays Rejected.
            if (!rejected) {
                connection.received.insert(connection.received.end(), chunk.begin(), chunk.end());
                connection.bytesAfterClose =
                    connection.bytesAfterClose || (connection.closed && !chunk.empty());
            }
            state = reader.Feed(chunk);
        }
        if (state != reader.state()) {
            Broken("Feed and Finish return the reader's state", connection);
        }
        if (state != (rejected ? State::Rejected : connection.Expected())) {
            Broken("the state is what the connection so far calls for", connection);
        }
        CheckTokens(reader, connection);
        rejected = rejected || state == State::Rejected;
    }
    return 0;
}
