#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace radixel::cli {

// Writes some of the bytes to the descriptor as write() does: the number written, or -1 with
// errno set.
using WriteFunction = std::function<std::ptrdiff_t(int descriptor, std::string_view bytes)>;

// A stream written through its descriptor, every write checked as coreutils check theirs. Text
// is gathered in a block of fixed size; a text longer than that goes out from where it lies, so
// a long result is never copied and the block never needs more memory once it exists.
class CheckedOutput {
public:
    static constexpr std::size_t kBlock = 64 * 1024;

    // Writes through WriteSome (standardstreams.h) unless told otherwise.
    explicit CheckedOutput(int descriptor);
    CheckedOutput(int descriptor, WriteFunction write);

    // Inline: in batch mode every line makes several writes, almost all of them into the block.
    void Write(std::string_view text) {
        if (block_.size() + text.size() <= kBlock) {
            block_.append(text);
        } else {
            WriteBeyondTheBlock(text);
        }
    }

    void Flush();

    // Flushes and closes the descriptor. A stream that was closed from the start and never
    // written to is no error.
    void Close();

    // The errno of the first failure, 0 while there has been none. After a failure nothing more
    // is written.
    int Error() const { return error_; }

private:
    void WriteBeyondTheBlock(std::string_view text);
    void WriteAll(std::string_view text);

    int descriptor_;
    WriteFunction write_;
    std::string block_;
    int error_ = 0;
    bool wrote_ = false;
};

} // namespace radixel::cli
