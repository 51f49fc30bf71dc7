#pragma once

// A conversion as the Convert command makes it from the three field texts, and its explanation:
// what the tests of the explanation, of the sheet and of the windows that show it start from.

#include "engine/convertcommand.h"
#include "engine/text.h"
#include "solution/explanation/explanation.h"

#include <optional>
#include <variant>

namespace radixel::testing_explained {

struct Explained {
    Conversion conversion;
    Explanation explanation;
};

// Nothing for a request the command rejects.
inline std::optional<Explained> ExplainIfConverted(const Text& oldBase, const Text& newBase,
                                                   const Text& number, char16_t separator = u',') {
    const ConvertRequest request{oldBase, newBase, number, separator};
    const ConvertOutcome outcome = RunConvert(request);
    if (!std::holds_alternative<Conversion>(outcome)) {
        return std::nullopt;
    }
    const Conversion& conversion = std::get<Conversion>(outcome);
    return Explained{conversion, ExplainConversion(request, conversion)};
}

} // namespace radixel::testing_explained
