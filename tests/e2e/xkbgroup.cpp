// Prints the locked XKB group of the core keyboard (0 is the first layout), or sets it:
//   xkb_group_probe          prints the group
//   xkb_group_probe N        locks group N
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[]) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        std::fputs("xkb_group_probe: cannot open the display\n", stderr);
        return 2;
    }
    if (argc > 1) {
        XkbLockGroup(display.get(), XkbUseCoreKbd, static_cast<unsigned>(std::atoi(argv[1])));
        XSync(display.get(), False);
        return 0;
    }
    XkbStateRec state{};
    if (XkbGetState(display.get(), XkbUseCoreKbd, &state) != Success) {
        std::fputs("xkb_group_probe: no XKB state\n", stderr);
        return 2;
    }
    std::printf("%d\n", static_cast<int>(state.locked_group));
    return 0;
}
