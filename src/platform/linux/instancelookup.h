#pragma once

#include "platform/linux/descriptors.h"

#include <string>

// The marker's two files, "<base>.lock" and the socket "<base>", as the lookup makes them and
// the listener makes them again when they are lost.
namespace radixel::platform {

UniqueFd OpenLockFile(const std::string& path);

// flock(LOCK_EX | LOCK_NB): 0 once held, the error code otherwise (EWOULDBLOCK: held elsewhere).
int TryLock(int fd);

// Binds and listens on the socket of the marker's holder, open to this user only (the mode is
// fixed at bind), after clearing the name of whatever held it. On failure error holds the reason.
UniqueFd Listen(const std::string& path, int& error);

} // namespace radixel::platform
