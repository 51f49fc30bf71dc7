// Starts a program and reports, in one line, the milliseconds from the start until a window of
// that program (its _NET_WM_PID is the child's) shows its first frame, the program's resident
// memory then (KiB), the processor time its threads had run by then (ms; a busy machine makes
// the program wait for a core, which this leaves out), and the milliseconds until that window was
// first seen mapped and viewable:
//   mapwait PROGRAM [ARG...]
// The first frame is the first drawing into the window, which the X server reports through the
// Damage extension: every window made on the root gets a damage object as it is made, long before
// it can be drawn into. A Qt window has no background for the server to paint (its background
// pixmap is None), so the first damage is the program's own first picture of it.
// The program is ended with SIGTERM afterwards. The process, not the title, names the window, so
// no other window (a leftover copy, another program with the same title) can stand in for it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The _NET_WM_PID of a window, or -1 when it has none.
long WindowPid(Display* display, Window window) {
    const Atom netPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, netPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        // Xlib hands 32-bit properties over as longs.
        pid = *reinterpret_cast<long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// Searches the window tree below parent for a viewable window of the process.
bool Viewable(Display* display, Window parent, pid_t pid) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        found = WindowPid(display, children[i]) == pid || Viewable(display, children[i], pid);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// The time on a processor of every thread of the process, from the scheduler's own account
// (/proc/PID/task/TID/schedstat: nanoseconds on a processor first).
double ProcessorMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(tasks.c_str()), closedir);
    if (!folder) {
        return -1;
    }
    double ns = 0;
    while (const dirent* entry = readdir(folder.get())) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        double running = 0;
        if (stat >> running) {
            ns += running;
        }
    }
    return ns / 1e6;
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0; // windows vanish while the tree is walked
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: mapwait PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        std::fputs("mapwait: no display\n", stderr);
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    int damageEvent = 0;
    int damageError = 0;
    if (XDamageQueryExtension(display.get(), &damageEvent, &damageError) == 0) {
        std::fputs("mapwait: the X server has no Damage extension\n", stderr);
        return 2;
    }
    const Window root = DefaultRootWindow(display.get());
    // Told of every window made on the root from now on, before the child can make one.
    XSelectInput(display.get(), root, SubstructureNotifyMask);
    XSync(display.get(), False);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    const auto since = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    const auto deadline = start + std::chrono::seconds(30);
    double mappedMs = -1;
    double frameMs = -1;
    while (frameMs < 0 && std::chrono::steady_clock::now() < deadline) {
        while (frameMs < 0 && XPending(display.get()) > 0) {
            XEvent event{};
            XNextEvent(display.get(), &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                XDamageCreate(display.get(), event.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (event.type == damageEvent + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (WindowPid(display.get(), damage.drawable) == child) {
                    frameMs = since();
                }
            }
        }
        if (mappedMs < 0 && Viewable(display.get(), root, child)) {
            mappedMs = since();
        }
        if (frameMs < 0) {
            // A millisecond at most, sooner when the server has news.
            pollfd connection{ConnectionNumber(display.get()), POLLIN, 0};
            poll(&connection, 1, 1);
        }
    }
    const long rss = ResidentKiB(child);
    const double processor = ProcessorMs(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    if (frameMs < 0) {
        std::fputs("mapwait: no frame\n", stderr);
        return 1;
    }
    // Drawn within the millisecond of being mapped, before the tree was looked at again: a window
    // is mapped before it can be drawn into.
    if (mappedMs < 0 || mappedMs > frameMs) {
        mappedMs = frameMs;
    }
    std::printf("%.1f %ld %.2f %.1f\n", frameMs, rss, processor, mappedMs);
    return 0;
}
