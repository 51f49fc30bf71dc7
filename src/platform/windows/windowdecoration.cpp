#include "platform/windowdecoration.h"

namespace radixel::platform {

// Windows draws every window's frame itself.
void UseOwnWindowFrame() {}

} // namespace radixel::platform
