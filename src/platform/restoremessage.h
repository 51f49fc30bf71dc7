#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The activation message one copy of the program sends to the running one. It travels as three
// 32-bit little-endian numbers: the message number and its two parameters, as a posted window
// message would carry them.
namespace radixel::platform {

// WM_USER + 500.
inline constexpr std::uint32_t WM_RESTOREAPP = 0x0400 + 500;

inline constexpr std::size_t kRestoreMessageSize = 12;

using RestoreMessageBytes = std::array<std::uint8_t, kRestoreMessageSize>;

RestoreMessageBytes EncodeRestoreMessage();

// Reads what a connection delivers, in chunks of any size, and decides when it ends: the
// connection carries the activation message when it closes after exactly those twelve bytes.
// It needs no event loop and keeps no more than one message, so any input, however long or
// malformed, costs a fixed amount.
class RestoreMessageReader {
public:
    enum class State {
        Incomplete, // fewer than twelve bytes so far
        Complete,   // exactly the message so far; it counts once the peer closes
        Restore,    // closed after exactly the message
        Rejected,   // anything else: another number, non-zero parameters, more bytes, too few
    };

    State Feed(std::span<const std::uint8_t> bytes);
    // The peer has closed: nothing more arrives.
    State Finish();
    State state() const noexcept { return state_; }

private:
    RestoreMessageBytes buffer_{};
    std::size_t size_ = 0;
    State state_ = State::Incomplete;
};

} // namespace radixel::platform
