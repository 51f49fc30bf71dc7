#pragma once

// Helpers shared by the fuzz targets: splitting an input into fields and failing loudly with the
// offending texts, so a crash report reads as a broken property, not just an abort.

#include "engine/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gmpxx.h>
#include <string>
#include <string_view>
#include <vector>

namespace radixel::fuzz {

inline std::string_view AsChars(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input's lines; the last line takes the rest, newlines included, once `count` are found.
inline std::vector<std::string_view> SplitLines(std::string_view input, std::size_t count) {
    std::vector<std::string_view> lines;
    while (lines.size() + 1 < count) {
        const std::size_t end = input.find('\n');
        if (end == std::string_view::npos) {
            break;
        }
        lines.push_back(input.substr(0, end));
        input.remove_prefix(end + 1);
    }
    lines.push_back(input);
    lines.resize(count);
    return lines;
}

// A base from a header line: the number it spells when that lies from 2 to 16, else a base
// derived from its bytes, so every input reaches the code under test.
inline int BaseFrom(std::string_view line) {
    unsigned value = 0;
    bool digitsOnly = !line.empty() && line.size() <= 2;
    for (const char c : line) {
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
        value = value * 31U + static_cast<unsigned char>(c);
    }
    if (digitsOnly) {
        const int spelled = std::stoi(std::string(line));
        if (spelled >= 2 && spelled <= 16) {
            return spelled;
        }
    }
    return 2 + static_cast<int>(value % 15U);
}

// The locale separators a user can meet: ",", "." and the Arabic decimal separator.
inline char16_t SeparatorFrom(std::string_view line) {
    if (line == ".") {
        return u'.';
    }
    if (line == "\xD9\xAB") {
        return u'\u066B';
    }
    return u',';
}

[[noreturn]] inline void Fail(const char* property, std::initializer_list<std::string> details) {
    std::fprintf(stderr, "property broken: %s\n", property);
    for (const std::string& detail : details) {
        std::fprintf(stderr, "  %s\n", detail.c_str());
    }
    std::abort();
}

inline void Check(bool holds, const char* property, std::initializer_list<std::string> details) {
    if (!holds) {
        Fail(property, details);
    }
}

inline std::string Show(TextView text) {
    std::string shown = "\"" + ToUtf8(text) + "\"";
    if (shown.size() > 300) {
        shown = shown.substr(0, 300) + "...(" + std::to_string(text.size()) + " code units)";
    }
    return shown;
}

inline std::string Show(const mpq_class& value) {
    std::string shown = value.get_str();
    if (shown.size() > 300) {
        shown = shown.substr(0, 300) + "...";
    }
    return shown;
}

} // namespace radixel::fuzz
