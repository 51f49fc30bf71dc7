#pragma once

// The explanation of a conversion for the GoogleTest tests of what the explanation and the
// sheet built on it say.

#include "testing/explained.h"

#include <gtest/gtest.h>
#include <utility>

namespace radixel::testing_explained {

// A rejected request fails the test that made it.
inline Explained Explain(const Text& oldBase, const Text& newBase, const Text& number,
                         char16_t separator = u',') {
    std::optional<Explained> explained = ExplainIfConverted(oldBase, newBase, number, separator);
    if (!explained) {
        ADD_FAILURE() << "rejected: " << ToUtf8(number);
        return {};
    }
    return std::move(*explained);
}

} // namespace radixel::testing_explained
