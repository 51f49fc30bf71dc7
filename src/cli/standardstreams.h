#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The command line's arguments and standard streams as UTF-8 bytes on every system. Windows
// hands main() its arguments in the ANSI code page and translates "\n" on the streams; a
// Windows console shows UTF-8 only through its wide-character calls.
namespace radixel::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Call before anything is read or written.
void SetUpStandardStreams();

// Writes some of the bytes as write() does: the number written, or -1 with errno set. Pipes and
// files get the bytes as they are; a Windows console gets the text as UTF-16, whatever its code
// page.
std::ptrdiff_t WriteSome(int descriptor, std::string_view bytes);

} // namespace radixel::cli
