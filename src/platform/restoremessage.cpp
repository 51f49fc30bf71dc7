#include "platform/restoremessage.h"

namespace radixel::platform {

namespace {

void PutLittleEndian(std::uint32_t value, std::uint8_t* out) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t GetLittleEndian(const std::uint8_t* in) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8U) | in[i];
    }
    return value;
}

} // namespace

RestoreMessageBytes EncodeRestoreMessage() {
    RestoreMessageBytes bytes{};
    PutLittleEndian(WM_RESTOREAPP, bytes.data());
    PutLittleEndian(0, bytes.data() + 4);
    PutLittleEndian(0, bytes.data() + 8);
    return bytes;
}

RestoreMessageReader::State RestoreMessageReader::Feed(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || state_ == State::Rejected) {
        return state_;
    }
    // Bytes after the message, or after the end, make it something else.
    if (state_ != State::Incomplete || bytes.size() > kRestoreMessageSize - size_) {
        state_ = State::Rejected;
        return state_;
    }
    for (const std::uint8_t byte : bytes) {
        buffer_[size_++] = byte;
    }
    if (size_ == kRestoreMessageSize) {
        const bool restore = GetLittleEndian(buffer_.data()) == WM_RESTOREAPP &&
                             GetLittleEndian(buffer_.data() + 4) == 0 &&
                             GetLittleEndian(buffer_.data() + 8) == 0;
        state_ = restore ? State::Complete : State::Rejected;
    }
    return state_;
}

RestoreMessageReader::State RestoreMessageReader::Finish() {
    if (state_ != State::Restore) {
        state_ = state_ == State::Complete ? State::Restore : State::Rejected;
    }
    return state_;
}

} // namespace radixel::platform
