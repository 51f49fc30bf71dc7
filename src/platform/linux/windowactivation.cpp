#include "platform/windowactivation.h"

#include "platform/linux/waylandactivation.h"
#include "platform/programmodule.h"
#include "platform/startupnotification.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <string>
// Last: Xlib's macros (None, Status, Bool) would clash with names in Qt's headers.
#include <X11/Xlib.h>

// X11 and Wayland: the window manager stacks and activates on Qt's requests alone, but for the
// focus a second start hands over with its launcher's token or startup id.
namespace radixel::platform {

namespace {

// On Wayland, xdg_activation_v1 from a module of its own, loaded the first time a token is used.
bool ActivateWaylandSurface(QWindow& window, const std::string& token) {
    if (!QGuiApplication::platformName().startsWith(u"wayland")) {
        return false;
    }
    static const auto activate = reinterpret_cast<WaylandActivate>(
        ProgramModuleEntry(kWaylandActivationModule, kWaylandActivationEntry));
    return activate != nullptr && activate(&window, token.c_str());
}

// Qt ends a launch's startup notification only when it first maps a window ("setstartupid" keeps
// the id for the next one), and asks for the focus with the time of its own last event. The
// window shown already, the running copy sends both messages itself on Qt's connection.
void SendStartupMessage(Display* display, Window root, Window sender, std::string_view message) {
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    bool first = true;
    for (const StartupChunk& chunk : StartupMessageChunks(message)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = sender;
        event.xclient.message_type = first ? begin : more;
        event.xclient.format = 8;
        std::memcpy(event.xclient.data.b, chunk.data(), chunk.size());
        XSendEvent(display, root, False, PropertyChangeMask, &event);
        first = false;
    }
}

void RequestActivation(Display* display, Window root, Window window, std::uint32_t time) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // the request comes from an application
    event.xclient.data.l[1] = static_cast<long>(time);
    event.xclient.data.l[2] = 0; // none of this copy's windows is active
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Activates with the launch's time, which a window manager that prevents focus stealing weighs
// against the user's last action, and ends the launch. False, the launch still ended, when the
// id carries no time: Qt's own request does as well then.
bool ActivateX11Window(QWindow& window, std::string_view startupId) {
    if (QGuiApplication::platformName() != u"xcb") {
        return false;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* const display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return false;
    }
    const auto id = static_cast<Window>(window.winId());
    const Window root = DefaultRootWindow(display);
    const std::optional<std::uint32_t> time = StartupIdTime(startupId);
    if (time) {
        RequestActivation(display, root, id, *time);
    }
    SendStartupMessage(display, root, id, StartupRemoveMessage(startupId));
    XFlush(display);
    return time.has_value();
}

} // namespace

bool RestoreNativeWindow(NativeWindow /*window*/) {
    return false;
}

bool LiftAboveOthers(NativeWindow /*window*/) {
    return false;
}

bool ActivateNativeWindow(NativeWindow /*window*/) {
    return false;
}

bool ActivateWithToken(QWindow& window, const ActivationTokens& tokens) {
    if (!tokens.xdgActivation.empty() && ActivateWaylandSurface(window, tokens.xdgActivation)) {
        return true;
    }
    return !tokens.startupId.empty() && ActivateX11Window(window, tokens.startupId);
}

} // namespace radixel::platform
