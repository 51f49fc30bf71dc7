#include "cli/standardstreams.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <memory>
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

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != FALSE;
}

// WriteConsoleW takes a limited buffer; this many characters at a time are safe everywhere.
constexpr std::size_t kConsoleChunk = 16 * 1024;

// Writes the UTF-8 text's longest prefix of whole sequences, at most a chunk of it, as UTF-16.
// A prefix of nothing but an unfinished sequence is written too, so a caller that keeps writing
// the rest always gets on.
std::ptrdiff_t WriteConsoleText(HANDLE console, std::string_view bytes) {
    std::size_t ready = CompleteUtf8(bytes.data(), std::min(bytes.size(), kConsoleChunk));
    if (ready == 0) {
        ready = std::min(bytes.size(), kConsoleChunk);
    }
    const int size = static_cast<int>(ready);
    const int wideSize = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, wide.data(), wideSize);
    DWORD written = 0;
    if (WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) ==
        FALSE) {
        errno = EIO;
        return -1;
    }
    return static_cast<std::ptrdiff_t>(ready);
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
    // batch reader drops a "\r" before "\n" itself. The descriptors themselves, not those of
    // stdin, stdout and stderr: a stream started without a handle has the descriptor -2 in the
    // Windows C runtime, an invalid parameter to _setmode, which by default ends the program.
    // Descriptors 0 to 2 are always there; without a handle they fail each read and write
    // with EBADF.
    for (const int descriptor : {0, 1, 2}) {
        _setmode(descriptor, _O_BINARY);
    }
}

std::ptrdiff_t WriteSome(int descriptor, std::string_view bytes) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (IsConsole(handle)) {
        return WriteConsoleText(handle, bytes);
    }
    // _write takes an unsigned int count.
    const auto size = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1U << 30));
    return _write(descriptor, bytes.data(), size);
}

} // namespace radixel::cli
