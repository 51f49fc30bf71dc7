#include "standardstreams.h"

namespace radixel::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

// The streams are bytes already, and the locale says how a terminal shows them.
void SetUpStandardStreams() {}

} // namespace radixel::cli
