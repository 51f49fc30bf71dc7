#pragma once

#include "engine/text.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace radixel::cli {

// Reads some bytes from the descriptor into the room as read() does: the number read, 0 at the
// end of the input, or -1 with errno set.
using ReadFunction = std::function<std::ptrdiff_t(int descriptor, std::span<char> room)>;

// read() itself, as much of the room as one call takes.
std::ptrdiff_t ReadSome(int descriptor, std::span<char> room);

// A stream read line by line through its descriptor, so that a failed read is seen as a failure
// and not as the end of the input, and so that each complete line is handed on as soon as it has
// arrived, whatever follows it.
class LineReader {
public:
    static constexpr std::size_t kChunk = 64 * 1024;
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

    // The buffer grows with the longest line, up to memoryLimit bytes (at least one) or as far
    // as memory goes; a line beyond that is dropped (see Dropped).
    explicit LineReader(int descriptor, ReadFunction read = ReadSome,
                        std::size_t memoryLimit = kNoLimit);

    // The next line without its "\n", changeable in place until the next call; nothing at the
    // end of the input or after a read error. beforeWaiting runs before every read that may wait
    // for input. Inline for the lines already read, which are most of them.
    std::optional<std::span<char>> Next(const std::function<void()>& beforeWaiting) {
        dropped_ = false;
        if (auto line = CompleteLine()) {
            return line;
        }
        return NextAfterReading(beforeWaiting);
    }

    // True when the line just returned did not fit in memory; its bytes are gone.
    bool Dropped() const { return dropped_; }
    // The errno of the failed read, 0 while none has failed.
    int Error() const { return error_; }

private:
    std::optional<std::span<char>> NextAfterReading(const std::function<void()>& beforeWaiting);

    // The next line if all of it has been read.
    std::optional<std::span<char>> CompleteLine() {
        const std::size_t newline =
            radixel::FindByte(std::string_view(buffer_.data(), end_), '\n', scanned_);
        if (newline == std::string_view::npos) {
            return std::nullopt;
        }
        return TakeLine(newline - begin_, 1);
    }

    std::span<char> TakeLine(std::size_t length, std::size_t ending) {
        const std::span<char> line(buffer_.data() + begin_, length);
        begin_ += length + ending;
        scanned_ = begin_;
        dropped_ = dropping_;
        dropping_ = false;
        return line;
    }

    void MakeRoom();
    bool Grow();
    void Fill();

    int descriptor_;
    ReadFunction read_;
    std::size_t memoryLimit_;
    std::string buffer_;
    std::size_t begin_ = 0;   // where the next line starts
    std::size_t scanned_ = 0; // no "\n" between begin_ and here
    std::size_t end_ = 0;     // what has been read
    bool atEnd_ = false;
    bool dropping_ = false;
    bool dropped_ = false;
    int error_ = 0;
};

} // namespace radixel::cli
