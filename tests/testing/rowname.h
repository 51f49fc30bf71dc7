#pragma once

// Names for the rows of the engine's table tests, made from the row's input, so that a failing
// row says which input it was ("Ap8_base16" rather than "/3").

#include "engine/text.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace radixel::testing_names {

// One code unit as a name part. Letters and digits stay; "," and "." become "p" and "dot" (no
// digit of any base is a "p", so "A,8" and "A8" stay apart); everything else becomes a word or
// its code.
inline std::string NamePart(char16_t c) {
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
        return std::string(1, static_cast<char>(c));
    }
    switch (c) {
    case u',':
        return "p";
    case u'.':
        return "dot";
    case u'-':
        return "minus";
    case u'+':
        return "plus";
    case u'/':
        return "over";
    case u' ':
        return "blank";
    default: {
        char code[8];
        std::snprintf(code, sizeof code, "u%04X", static_cast<unsigned>(c));
        return code;
    }
    }
}

// A text as a test name of [A-Za-z0-9_]; "empty" for no text.
inline std::string RowName(TextView text) {
    if (text.empty()) {
        return "empty";
    }
    std::string name;
    for (const char16_t c : text) {
        name += NamePart(c);
    }
    return name;
}

inline std::string RowName(std::string_view ascii) {
    return RowName(FromAscii(ascii));
}

// Names the separator of the rows that read or write with another one than ",".
inline std::string SeparatorSuffix(char16_t separator) {
    return separator == u',' ? std::string() : "_sep_" + NamePart(separator);
}

// Names a row of base pairs ("16_to_2") for the tables that run one input over several pairs.
struct BasePairName {
    template <typename Row> std::string operator()(const Row& row) const {
        return std::to_string(row.param.first) + "_to_" + std::to_string(row.param.second);
    }
};

} // namespace radixel::testing_names
