#pragma once

#include <string>

// Where the marker of this user's session lives: the runtime directory, checked to be the user's
// alone. The session's part of the marker's name is SessionMarkerName (platform/singleinstance.h).
namespace radixel::platform {

// 0 when dir is a directory of this user that nobody else may enter, an error code otherwise.
// A missing one is made 0700 first, as Qt makes a missing runtime directory, so that every
// start finds the same directory whether or not an earlier one made it.
int UsableDirectory(const std::string& dir);

// The user's runtime directory: XDG_RUNTIME_DIR when it passes the check, else
// "<TMPDIR or /tmp>/radixel-<uid>", which must pass the same check. An error code otherwise.
int RuntimeDirectory(std::string& dir);

} // namespace radixel::platform
