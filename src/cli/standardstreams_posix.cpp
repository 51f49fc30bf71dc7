#include "cli/standardstreams.h"

#include <unistd.h>

namespace radixel::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

// The streams are bytes already, and the locale says how a terminal shows them.
void SetUpStandardStreams() {}

std::ptrdiff_t WriteSome(int descriptor, std::string_view bytes) {
    return write(descriptor, bytes.data(), bytes.size());
}

} // namespace radixel::cli
