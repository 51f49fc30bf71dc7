#pragma once

// A conversion as the Convert command makes it, and its explanation, for the tests of what the
// explanation and the sheet built on it say.

#include "engine/convertcommand.h"
#include "engine/text.h"
#include "solution/explanation/explanation.h"

#include <gtest/gtest.h>
#include <variant>

namespace radixel::testing_explained {

struct Explained {
    Conversion conversion;
    Explanation explanation;
};

// A rejected request fails the test that made it.
inline Explained Explain(const Text& oldBase, const Text& newBase, const Text& number,
                         char16_t separator = u',') {
    const ConvertRequest request{oldBase, newBase, number, separator};
    const ConvertOutcome outcome = RunConvert(request);
    if (!std::holds_alternative<Conversion>(outcome)) {
        ADD_FAILURE() << "rejected: " << ToUtf8(number);
        return {};
    }
    const Conversion& conversion = std::get<Conversion>(outcome);
    return {conversion, ExplainConversion(request, conversion)};
}

} // namespace radixel::testing_explained
