// The single-instance message reader, fed what a connection might deliver. Input: events, each
// a byte: 0xFF is the peer closing (Finish), any other value is a chunk of that many bytes
// (mod 16; 0 is an empty read) taken from what follows.
//
// Properties: after every event the state is what the connection so far calls for: Incomplete
// below twelve bytes, Complete for exactly the encoded WM_RESTOREAPP while open, Restore once a
// connection that carried exactly that closes, Rejected for anything else (other bytes, more
// bytes, bytes after the close, a close before twelve bytes); Rejected never turns back, and
// Feed and Finish return the state they leave.

#include "platform/restoremessage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using radixel::platform::kRestoreMessageSize;
using State = radixel::platform::RestoreMessageReader::State;

constexpr std::uint8_t kClose = 0xFF;

struct Connection {
    std::vector<std::uint8_t> received;
    bool closed = false;
    bool bytesAfterClose = false;

    State Expected() const {
        const auto message = radixel::platform::EncodeRestoreMessage();
        const bool exact =
            std::equal(received.begin(), received.end(), message.begin(), message.end());
        if (bytesAfterClose || received.size() > kRestoreMessageSize ||
            (received.size() == kRestoreMessageSize && !exact)) {
            return State::Rejected;
        }
        if (closed) {
            return exact ? State::Restore : State::Rejected;
        }
        return exact ? State::Complete : State::Incomplete;
    }
};

[[noreturn]] void Broken(const char* property, const Connection& connection) {
    std::fprintf(stderr, "property broken: %s (after %zu bytes%s)\n", property,
                 connection.received.size(), connection.closed ? ", closed" : "");
    std::abort();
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
            connection.received.insert(connection.received.end(), chunk.begin(), chunk.end());
            connection.bytesAfterClose =
                connection.bytesAfterClose || (connection.closed && !chunk.empty());
            state = reader.Feed(chunk);
        }
        if (state != reader.state()) {
            Broken("Feed and Finish return the reader's state", connection);
        }
        if (state != (rejected ? State::Rejected : connection.Expected())) {
            Broken("the state is what the connection so far calls for", connection);
        }
        rejected = rejected || state == State::Rejected;
    }
    return 0;
}
