// Presses keys by their key code through XTest, whatever layout and group are active, as a
// keyboard would:
//   xtest_keys 41 +56 40      key 41, Shift with key 56, key 40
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

} // namespace

int main(int argc, char* argv[]) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        std::fputs("xtest_keys: cannot open the display\n", stderr);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::string key = argv[i];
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
