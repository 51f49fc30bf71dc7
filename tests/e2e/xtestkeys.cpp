// Presses keys by their key code through XTest, whatever layout and group are active, as a
// keyboard would, and moves and clicks the pointer as a mouse would:
//   xtest_keys 41 +56 40      key 41, Shift with key 56, key 40
//   xtest_keys @300,200 click  the pointer to 300,200 on the screen, then a left click
// A "+" before a key code holds Shift down around it.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr unsigned kShiftKeycode = 50; // Shift_L in the evdev key codes

void Press(Display* display, unsigned keycode, bool press) {
    XTestFakeKeyEvent(display, keycode, press ? True : False, CurrentTime);
    XSync(display, False);
}

// A device's motion, unlike a warp of the pointer, reaches compositors that follow the
// pointer's motions on their X11 backend.
bool Pointer(Display* display, const std::string& command) {
    if (command == "click") {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XSync(display, False);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        return true;
    }
    int x = 0;
    int y = 0;
    if (std::sscanf(command.c_str(), "@%d,%d", &x, &y) != 2) {
        return false;
    }
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        std::fputs("xtest_keys: cannot open the display\n", stderr);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::string key = argv[i];
        if (!key.empty() && (key[0] == '@' || key == "click")) {
            if (!Pointer(display.get(), key)) {
                std::fprintf(stderr, "xtest_keys: not a pointer position: %s\n", argv[i]);
                return 2;
            }
            continue;
        }
        const bool shift = !key.empty() && key[0] == '+';
        const unsigned keycode = static_cast<unsigned>(std::atoi(key.c_str() + (shift ? 1 : 0)));
        if (keycode < 8 || keycode > 255) {
            std::fprintf(stderr, "xtest_keys: not a key code: %s\n", argv[i]);
            return 2;
        }
        if (shift) {
            Press(display.get(), kShiftKeycode, true);
        }
        Press(display.get(), keycode, true);
        Press(display.get(), keycode, false);
        if (shift) {
            Press(display.get(), kShiftKeycode, false);
        }
    }
    return 0;
}
