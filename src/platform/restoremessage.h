#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The activation message one copy of the program sends to the running one. It travels as three
// 32-bit little-endian numbers, the message number and its two parameters as a posted window
// message would carry them, followed by the activation tokens the parameters announce.
//
// WM_RESTOREAPP with both parameters 0 is the plain request. A copy that a launcher started with
// an activation token sets the first parameter to the length of its XDG_ACTIVATION_TOKEN and the
// second to that of its DESKTOP_STARTUP_ID, and sends those bytes after the numbers, so that the
// running copy can ask the compositor or window manager for the focus on the launcher's behalf.
namespace radixel::platform {

// WM_USER + 500.
inline constexpr std::uint32_t WM_RESTOREAPP = 0x0400 + 500;

inline constexpr std::size_t kRestoreHeaderSize = 12;
// Compositors' tokens are a few dozen characters, startup ids well under a hundred.
inline constexpr std::size_t kMaxTokenLength = 256;
inline constexpr std::size_t kMaxRestoreMessageSize = kRestoreHeaderSize + 2 * kMaxTokenLength;

// What a launcher gave a copy to be activated with; empty when it gave nothing.
struct ActivationTokens {
    std::string xdgActivation; // XDG_ACTIVATION_TOKEN, for xdg_activation_v1 on Wayland
    std::string startupId;     // DESKTOP_STARTUP_ID, for X11 startup notification
    bool operator==(const ActivationTokens&) const = default;
};

// A token the message can carry: 1 to kMaxTokenLength printable ASCII characters, no spaces.
// Tokens are opaque, but every launcher makes them of such characters; anything else is not
// passed on to the compositor.
bool IsValidToken(std::string_view token);

// The tokens of this process's environment; one that is not valid is left empty.
ActivationTokens ActivationTokensFromEnvironment();

// The message with the tokens that are valid; without any, the twelve bytes of the plain one.
std::vector<std::uint8_t> EncodeRestoreMessage(const ActivationTokens& tokens = {});

// Reads what a connection delivers, in chunks of any size, and decides when it ends: the
// connection carries the activation message when it closes after exactly the numbers and the
// tokens they announce. It needs no event loop and keeps no more than one message of the
// largest size, so any input, however long or malformed, costs a fixed amount.
class RestoreMessageReader {
public:
    enum class State {
        Incomplete, // fewer bytes so far than the message has
        Complete,   // exactly the message so far; it counts once the peer closes
        Restore,    // closed after exactly the message
        Rejected,   // anything else: another number, a token too long or of other characters,
                    // more bytes, too few
    };

    State Feed(std::span<const std::uint8_t> bytes);
    // The peer has closed: nothing more arrives.
    State Finish();
    State state() const noexcept { return state_; }
    // The tokens the message carried; empty unless it is Complete or Restore.
    ActivationTokens Tokens() const;

private:
    // Takes one byte; false when it makes the input something other than the message.
    bool TakeByte(std::uint8_t byte);
    // The header has come, and every token byte it announces.
    bool Whole() const;

    std::array<std::uint8_t, kMaxRestoreMessageSize> buffer_{};
    std::size_t size_ = 0;
    std::size_t xdgLength_ = 0;
    std::size_t startupLength_ = 0;
    State state_ = State::Incomplete;
};

} // namespace radixel::platform
