// Starts a program and reports, in one line, the milliseconds from the start until a window of
// that program (its _NET_WM_PID is the child's) is mapped and viewable, and the program's
// resident memory then (KiB), and the processor time its threads had run by then (ms; a busy
// machine makes the program wait for a core, which this leaves out):
//   mapwait PROGRAM [ARG...]
// The program is ended with SIGTERM afterwards. The process, not the title, names the window, so
// no other window (a leftover copy, another program with the same title) can stand in for it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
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
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    const Window root = DefaultRootWindow(display.get());
    const auto deadline = start + std::chrono::seconds(30);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        shown = Viewable(display.get(), root, child);
        if (!shown) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long rss = ResidentKiB(child);
    const double processor = ProcessorMs(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    if (!shown) {
        std::fputs("mapwait: no window\n", stderr);
        return 1;
    }
    std::printf("%.1f %ld %.2f\n", ms, rss, processor);
    return 0;
}
