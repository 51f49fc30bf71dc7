#pragma once

#include <string>
#include <vector>

// The command line's arguments and standard streams as UTF-8 bytes on every system. Windows
// hands main() its arguments in the ANSI code page and translates "\n" on the streams; a
// Windows console shows UTF-8 only through its wide-character calls.
namespace radixel::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Call before anything is written. Pipes and files get the bytes as they are; on a Windows
// console the text goes out through WriteConsoleW, whatever the console's code page.
void SetUpStandardStreams();

} // namespace radixel::cli
