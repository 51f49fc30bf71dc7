#include "standardstreams.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <memory>
#include <streambuf>
#include <windows.h>

namespace radixel::cli {

namespace {

std::string Utf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    return text;
}

// The length of the longest prefix of these bytes that ends on a whole UTF-8 sequence; the
// rest waits for the next write.
std::size_t CompleteUtf8(const char* bytes, std::size_t size) {
    std::size_t start = size;
    for (std::size_t back = 0; back < 4 && start > 0; ++back) {
        --start;
        const auto byte = static_cast<unsigned char>(bytes[start]);
        if ((byte & 0xC0) != 0x80) {
            const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            return size - start >= length ? size : start;
        }
    }
    return size;
}

// A stream buffer that writes UTF-8 text to a console as UTF-16.
class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    ConsoleBuffer(const ConsoleBuffer&) = delete;
    ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;
    ~ConsoleBuffer() override { Flush(true); }

protected:
    int_type overflow(int_type c) override {
        Flush(false);
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override {
        Flush(false);
        return 0;
    }

private:
    void Flush(bool all) {
        const auto pending = static_cast<std::size_t>(pptr() - pbase());
        const std::size_t ready = all ? pending : CompleteUtf8(pbase(), pending);
        if (ready > 0) {
            const int wideSize =
                MultiByteToWideChar(CP_UTF8, 0, pbase(), static_cast<int>(ready), nullptr, 0);
            std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, pbase(), static_cast<int>(ready), wide.data(),
                                wideSize);
            DWORD written = 0;
            WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written,
                          nullptr);
        }
        // An incomplete sequence moves to the front and waits for its other bytes.
        const std::size_t rest = pending - ready;
        std::copy(pbase() + ready, pptr(), buffer_.data());
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        pbump(static_cast<int>(rest));
    }

    HANDLE console_;
    std::array<char, 4096> buffer_{};
};

// Puts a console buffer under the stream while the program runs and the stream's own buffer
// back before the console buffer goes, so the flush at exit finds a live one.
class ConsoleStream {
public:
    ConsoleStream(std::ostream& stream, HANDLE console)
        : stream_(stream), buffer_(console), original_(stream.rdbuf(&buffer_)) {}
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;
    ~ConsoleStream() {
        stream_.flush();
        stream_.rdbuf(original_);
    }

private:
    std::ostream& stream_;
    ConsoleBuffer buffer_;
    std::streambuf* original_;
};

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != FALSE;
}

void OnConsole(std::ostream& stream, DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    if (IsConsole(handle)) {
        // Lives until the end of the program; its destructor runs before the streams' flush.
        static std::array<std::unique_ptr<ConsoleStream>, 2> streams;
        streams[which == STD_OUTPUT_HANDLE ? 0 : 1] =
            std::make_unique<ConsoleStream>(stream, handle);
    }
}

} // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    if (!wide) {
        return {argv + 1, argv + argc};
    }
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        args.push_back(Utf8(wide.get()[i]));
    }
    return args;
}

void SetUpStandardStreams() {
    // Bytes in and out as on Linux: no "\r\n" for "\n", and no end of input at Ctrl+Z. The
    // batch reader drops a "\r" before "\n" itself.
    for (FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
    OnConsole(std::cout, STD_OUTPUT_HANDLE);
    OnConsole(std::cerr, STD_ERROR_HANDLE);
}

} // namespace radixel::cli
