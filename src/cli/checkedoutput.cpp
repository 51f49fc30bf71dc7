/*
 * Gathers small texts in the block and sends them out through write_, remembering the first
 * failure in error_, after which WriteAll sends nothing; Close comes last, since it flushes what
 * is still gathered.
 */
#include "cli/checkedoutput.h"

#include "cli/standardstreams.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace radixel::cli {

CheckedOutput::CheckedOutput(int descriptor) : CheckedOutput(descriptor, WriteSome) {}

CheckedOutput::CheckedOutput(int descriptor, WriteFunction write)
    : descriptor_(descriptor), write_(std::move(write)),
      block_(std::make_unique_for_overwrite<char[]>(kBlock)) {}

void CheckedOutput::WriteBeyondTheBlock(std::string_view text) {
    // The gathered text goes first, or the new text would overtake it.
    Flush();
    if (text.size() > kBlock) {
        WriteAll(text);
    } else {
        Write(text);
    }
}

void CheckedOutput::Flush() {
    WriteAll(std::string_view(block_.get(), used_));
    used_ = 0;
}

void CheckedOutput::Close() {
    Flush();
    if (close(descriptor_) != 0 && (errno != EBADF || wrote_) && error_ == 0) {
        error_ = errno;
    }
}

void CheckedOutput::WriteAll(std::string_view text) {
    while (!text.empty() && error_ == 0) {
        wrote_ = true;
        const auto written = write_(descriptor_, text);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes written counts as EIO, since retrying could loop forever.
        if (written <= 0) {
            error_ = written < 0 ? errno : EIO;
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace radixel::cli
