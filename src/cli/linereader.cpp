#include "cli/linereader.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace radixel::cli {

std::ptrdiff_t ReadSome(int descriptor, std::span<char> room) {
    // Windows' read() takes an unsigned int count; a gigabyte at a time is plenty.
    const auto size = static_cast<unsigned>(std::min<std::size_t>(room.size(), 1U << 30));
    return read(descriptor, room.data(), size);
}

LineReader::LineReader(int descriptor, ReadFunction read, std::size_t memoryLimit)
    : descriptor_(descriptor), read_(std::move(read)), memoryLimit_(memoryLimit),
      buffer_(std::clamp<std::size_t>(memoryLimit, 1, kChunk), '\0') {}

std::optional<std::span<char>>
LineReader::NextAfterReading(const std::function<void()>& beforeWaiting) {
    while (true) {
        scanned_ = end_;
        // A line a failed read cut short is not the line that was sent.
        if (error_ != 0) {
            return std::nullopt;
        }
        if (atEnd_) {
            // The last line may lack its "\n".
            if (end_ > begin_ || dropping_) {
                return TakeLine(end_ - begin_, 0);
            }
            return std::nullopt;
        }
        MakeRoom();
        beforeWaiting();
        Fill();
        if (auto line = CompleteLine()) {
            return line;
        }
    }
}

// Moves the line begun to the front and, when it fills the buffer, doubles the buffer. When that
// is more than there is memory for, the line's bytes read so far are dropped, and so is the rest
// of it as it arrives.
void LineReader::MakeRoom() {
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
    end_ -= begin_;
    scanned_ -= begin_;
    begin_ = 0;
    if (end_ < buffer_.size() || Grow()) {
        return;
    }
    dropping_ = true;
    end_ = scanned_ = 0;
}

bool LineReader::Grow() {
    if (buffer_.size() > memoryLimit_ / 2) {
        return false;
    }
    try {
        buffer_.resize(buffer_.size() * 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void LineReader::Fill() {
    while (true) {
        const auto got = read_(descriptor_, std::span<char>(buffer_).subspan(end_));
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            return;
        }
        if (got == 0) {
            atEnd_ = true;
            return;
        }
        if (errno != EINTR) {
            error_ = errno;
            return;
        }
    }
}

} // namespace radixel::cli
