/*
 * Turns a launcher's activation tokens into the bytes one copy sends to another, and checks such
 * bytes as they arrive. The encoder and the reader apply the same character and length rules, so a
 * bad token is dropped before sending and rejected on receipt. The reader stores bytes one at a
 * time, learns the expected total from the header, and accepts the message only when Finish
 * follows exactly that many.
 */
#include "platform/restoremessage.h"

#include <algorithm>
#include <cstdlib>

namespace radixel::platform {

namespace {

void PutLittleEndian(std::uint32_t value, std::vector<std::uint8_t>& out) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Starts from the highest byte, so the result doesn't depend on the machine's byte order: F4 05 00
// 00 gives 0x5F4, which is WM_RESTOREAPP.
std::uint32_t GetLittleEndian(const std::uint8_t* in) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8U) | in[i];
    }
    return value;
}

bool IsTokenCharacter(std::uint8_t c) {
    return c > 0x20 && c < 0x7F;
}

std::string ValidOrEmpty(const char* value) {
    // The null test must come first: a string_view cannot be built from a null pointer.
    if (value == nullptr || !IsValidToken(value)) {
        return {};
    }
    return value;
}

} // namespace

bool IsValidToken(std::string_view token) {
    return !token.empty() && token.size() <= kMaxTokenLength &&
           std::all_of(token.begin(), token.end(),
                       [](char c) { return IsTokenCharacter(static_cast<std::uint8_t>(c)); });
}

ActivationTokens ActivationTokensFromEnvironment() {
    return {ValidOrEmpty(std::getenv("XDG_ACTIVATION_TOKEN")),
            ValidOrEmpty(std::getenv("DESKTOP_STARTUP_ID"))};
}

std::vector<std::uint8_t> EncodeRestoreMessage(const ActivationTokens& tokens) {
    // An invalid token is sent with length 0, so the other one and the request itself still get
    // through.
    const std::string xdg = IsValidToken(tokens.xdgActivation) ? tokens.xdgActivation : "";
    const std::string startup = IsValidToken(tokens.startupId) ? tokens.startupId : "";
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kRestoreHeaderSize + xdg.size() + startup.size());
    PutLittleEndian(WM_RESTOREAPP, bytes);
    PutLittleEndian(static_cast<std::uint32_t>(xdg.size()), bytes);
    PutLittleEndian(static_cast<std::uint32_t>(startup.size()), bytes);
    bytes.insert(bytes.end(), xdg.begin(), xdg.end());
    bytes.insert(bytes.end(), startup.begin(), startup.end());
    return bytes;
}

// Takes one byte; false when it makes the input something other than the message.
bool RestoreMessageReader::Whole() const {
    return size_ >= kRestoreHeaderSize && size_ == kRestoreHeaderSize + xdgLength_ + startupLength_;
}

bool RestoreMessageReader::TakeByte(std::uint8_t byte) {
    if (Whole()) {
        return false; // past the end of the message
    }
    // Stays within buffer_: Whole() stops the input at 12 + 256 + 256 = 524 bytes at most, the
    // size of the array.
    buffer_[size_++] = byte;
    if (size_ > kRestoreHeaderSize) {
        return IsTokenCharacter(byte);
    }
    if (size_ < kRestoreHeaderSize) {
        return true;
    }
    // Reached once, on the twelfth byte. The lengths are stored only after the limit check,
    // because Whole() and the bound on buffer_ rely on them.
    const std::uint32_t xdg = GetLittleEndian(buffer_.data() + 4);
    const std::uint32_t startup = GetLittleEndian(buffer_.data() + 8);
    if (GetLittleEndian(buffer_.data()) != WM_RESTOREAPP || xdg > kMaxTokenLength ||
        startup > kMaxTokenLength) {
        return false;
    }
    xdgLength_ = xdg;
    startupLength_ = startup;
    return true;
}

RestoreMessageReader::State RestoreMessageReader::Feed(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || state_ == State::Rejected) {
        return state_;
    }
    // Bytes after the end make it something else.
    if (state_ == State::Restore) {
        state_ = State::Rejected;
        return state_;
    }
    for (const std::uint8_t byte : bytes) {
        if (!TakeByte(byte)) {
            state_ = State::Rejected;
            return state_;
        }
    }
    state_ = Whole() ? State::Complete : State::Incomplete;
    return state_;
}

RestoreMessageReader::State RestoreMessageReader::Finish() {
    // A second call after Restore changes nothing; closing early, even before the first byte, is a
    // rejection.
    if (state_ != State::Restore) {
        state_ = state_ == State::Complete ? State::Restore : State::Rejected;
    }
    return state_;
}

ActivationTokens RestoreMessageReader::Tokens() const {
    if (state_ != State::Complete && state_ != State::Restore) {
        return {};
    }
    // The tokens lie back to back with no separator, so only the lengths tell them apart: with 5
    // and 3, bytes 12 to 16 and 17 to 19.
    const auto* xdg = reinterpret_cast<const char*>(buffer_.data() + kRestoreHeaderSize);
    return {std::string(xdg, xdgLength_), std::string(xdg + xdgLength_, startupLength_)};
}

} // namespace radixel::platform
