#include "platform/windowactivation.h"

// X11 and Wayland: the window manager stacks and activates on Qt's requests alone.
namespace radixel::platform {

bool RestoreNativeWindow(NativeWindow /*window*/) {
    return false;
}

bool LiftAboveOthers(NativeWindow /*window*/) {
    return false;
}

bool ActivateNativeWindow(NativeWindow /*window*/) {
    return false;
}

} // namespace radixel::platform
