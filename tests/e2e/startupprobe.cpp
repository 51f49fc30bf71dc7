// Watches the root window for a while and prints what launchers and window managers are told
// there, one line each:
//   startup: MESSAGE               a startup-notification message (_NET_STARTUP_INFO_BEGIN and
//                                  the _NET_STARTUP_INFO parts that follow it, joined)
//   active: WINDOW SOURCE TIME     a _NET_ACTIVE_WINDOW request; WINDOW in decimal, as xdotool
//                                  gives it
//   startup_probe SECONDS          "ready" once it listens, then the lines, then it ends
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <poll.h>
#include <string>

namespace {

// Bytes as they came, but for those a terminal would act on.
std::string Printable(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        text.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    }
    return text;
}

} // namespace

int main(int argc, char* argv[]) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        std::fputs("startup_probe: cannot open the display\n", stderr);
        return 2;
    }
    Display* const d = display.get();
    const Window root = DefaultRootWindow(d);
    const Atom begin = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(d, "_NET_STARTUP_INFO", False);
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    // Startup messages are sent with PropertyChangeMask, requests to the window manager with
    // the substructure masks.
    XSelectInput(d, root, PropertyChangeMask | SubstructureNotifyMask);
    XSync(d, False);
    std::puts("ready");
    std::fflush(stdout);

    // A message in parts, by the window that identifies it; complete at its NUL.
    std::map<Window, std::string> partial;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        while (XPending(d) > 0) {
            XEvent event{};
            XNextEvent(d, &event);
            if (event.type != ClientMessage) {
                continue;
            }
            const XClientMessageEvent& message = event.xclient;
            if (message.message_type == active && message.format == 32) {
                std::printf("active: %lu %ld %lu\n", message.window, message.data.l[0],
                            static_cast<unsigned long>(message.data.l[1]) & 0xffffffffUL);
            } else if ((message.message_type == begin || message.message_type == more) &&
                       message.format == 8) {
                if (message.message_type == begin) {
                    partial[message.window].clear();
                } else if (!partial.contains(message.window)) {
                    continue; // a part without its beginning
                }
                std::string& text = partial[message.window];
                for (const char c : message.data.b) {
                    if (c == '\0') {
                        std::printf("startup: %s\n", Printable(text).c_str());
                        partial.erase(message.window);
                        break;
                    }
                    text.push_back(c);
                }
            }
            std::fflush(stdout);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return 0;
        }
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}
