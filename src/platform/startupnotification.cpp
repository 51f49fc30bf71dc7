#include "platform/startupnotification.h"

#include <charconv>

namespace radixel::platform {

std::optional<std::uint32_t> StartupIdTime(std::string_view startupId) {
    constexpr std::string_view kMarker = "_TIME";
    const std::size_t marker = startupId.rfind(kMarker);
    if (marker == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = startupId.substr(marker + kMarker.size());
    // from_chars takes digits only, no sign or blank, and refuses a value beyond 32 bits rather
    // than wrapping it; the end check refuses anything after the digits.
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    if (error != std::errc{} || end != digits.data() + digits.size() || time == 0) {
        return std::nullopt;
    }
    return time;
}

std::string StartupRemoveMessage(std::string_view startupId) {
    std::string message = "remove: ID=";
    const bool quoted = startupId.find_first_of(" \"\\") != std::string_view::npos;
    if (!quoted) {
        return message.append(startupId);
    }
    message.push_back('"');
    for (const char c : startupId) {
        if (c == '"' || c == '\\') {
            message.push_back('\\');
        }
        message.push_back(c);
    }
    message.push_back('"');
    return message;
}

std::vector<StartupChunk> StartupMessageChunks(std::string_view message) {
    if (message.find('\0') != std::string_view::npos) {
        return {};
    }
    // The terminating NUL counts: a message that fills its last chunk exactly takes one more.
    const std::size_t count = message.size() / kStartupChunkSize + 1;
    std::vector<StartupChunk> chunks(count, StartupChunk{});
    for (std::size_t i = 0; i < message.size(); ++i) {
        chunks[i / kStartupChunkSize][i % kStartupChunkSize] = message[i];
    }
    return chunks;
}

} // namespace radixel::platform
