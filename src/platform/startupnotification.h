#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an X11 launcher's startup id means to the running copy: the launch's time, and the
// "remove" message that ends the launch's feedback (the busy cursor or spinner), as the
// freedesktop startup-notification protocol spells them. The id comes from another process, so
// nothing here trusts its length or its characters.
namespace radixel::platform {

// The time of the user action that made the launch: the digits after the id's last "_TIME",
// when nothing else follows them and they fit the 32 bits of an X timestamp. Not 0, which X
// reads as "now" rather than as a time.
std::optional<std::uint32_t> StartupIdTime(std::string_view startupId);

// "remove: ID=<id>". An id with a space, a double quote or a backslash is put in double quotes,
// the quotes and backslashes in it escaped with a backslash, so that the key-value parser reads
// the id back whole.
std::string StartupRemoveMessage(std::string_view startupId);

// A message travels in client messages of format 8, twenty bytes each.
inline constexpr std::size_t kStartupChunkSize = 20;
using StartupChunk = std::array<char, kStartupChunkSize>;

// The message's bytes and the NUL that ends it, cut into client-message payloads, the last one
// padded with NULs. None for a message with a NUL of its own, which the receiver would cut short.
std::vector<StartupChunk> StartupMessageChunks(std::string_view message);

} // namespace radixel::platform
