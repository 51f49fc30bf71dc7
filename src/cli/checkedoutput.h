#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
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
        if (used_ + text.size() <= kBlock) {
            std::copy(text.begin(), text.end(), block_.get() + used_);
            used_ += text.size();
        } else {
            WriteBeyondTheBlock(text);
        }
    }

    // Room for most bytes (at most kBlock) at the end of what is gathered, for a writer that puts
    // its text there in place; Commit(count) then keeps the first count of them, and whatever else
    // was written there is not sent.
    char* Room(std::size_t most) {
        if (used_ + most > kBlock) {
            Flush();
        }
        return block_.get() + used_;
    }
    void Commit(std::size_t count) { used_ += count; }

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
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
    int error_ = 0;
    bool wrote_ = false;
};

} // namespace radixel::cli
