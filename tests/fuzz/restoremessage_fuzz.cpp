// The single-instance message reader, fed what a connection might deliver. Input: chunks, each
// a length byte (its value mod 16; 0 is an empty read) and that many bytes.
//
// Properties: after every chunk the state is what the bytes so far call for: Incomplete below
// twelve bytes, Restore for exactly the encoded WM_RESTOREAPP, Rejected for anything else, and
// Rejected never turns back; Feed returns the state it leaves.

#include "restoremessage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using radixel::platform::kRestoreMessageSize;
using State = radixel::platform::RestoreMessageReader::State;

State Expected(const std::vector<std::uint8_t>& received) {
    if (received.size() < kRestoreMessageSize) {
        return State::Incomplete;
    }
    const auto message = radixel::platform::EncodeRestoreMessage();
    return std::equal(received.begin(), received.end(), message.begin(), message.end())
               ? State::Restore
               : State::Rejected;
}

[[noreturn]] void Broken(const char* property, std::size_t received) {
    std::fprintf(stderr, "property broken: %s (after %zu bytes)\n", property, received);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    radixel::platform::RestoreMessageReader reader;
    std::vector<std::uint8_t> received;
    bool rejected = false;
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t wanted = data[pos++] % 16U;
        const std::size_t length = std::min(wanted, size - pos);
        const std::span<const std::uint8_t> chunk(data + pos, length);
        pos += length;
        received.insert(received.end(), chunk.begin(), chunk.end());

        const State state = reader.Feed(chunk);
        if (state != reader.state()) {
            Broken("Feed returns the reader's state", received.size());
        }
        if (state != (rejected ? State::Rejected : Expected(received))) {
            Broken("the state is what the bytes so far call for", received.size());
        }
        rejected = rejected || state == State::Rejected;
    }
    return 0;
}
