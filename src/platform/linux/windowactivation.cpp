#include "platform/windowactivation.h"

#include "platform/startupnotification.h"
#include "xdg-activation-v1-client-protocol.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <memory>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
// Last: Xlib's macros (None, Status, Bool) would clash with names in Qt's headers.
#include <X11/Xlib.h>

// X11 and Wayland: the window manager stacks and activates on Qt's requests alone, but for the
// focus a second start hands over with its launcher's token or startup id.
namespace radixel::platform {

namespace {

struct QueueDeleter {
    void operator()(wl_event_queue* queue) const noexcept { wl_event_queue_destroy(queue); }
};
struct WrapperDeleter {
    void operator()(wl_display* wrapper) const noexcept { wl_proxy_wrapper_destroy(wrapper); }
};
struct RegistryDeleter {
    void operator()(wl_registry* registry) const noexcept { wl_registry_destroy(registry); }
};
struct ActivationDeleter {
    void operator()(xdg_activation_v1* activation) const noexcept {
        xdg_activation_v1_destroy(activation);
    }
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
    auto& activation = *static_cast<std::unique_ptr<xdg_activation_v1, ActivationDeleter>*>(data);
    if (!activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
        activation.reset(static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1)));
    }
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

// Qt 6.4 hands XDG_ACTIVATION_TOKEN to the compositor only when a window is first shown, so the
// running copy speaks xdg_activation_v1 itself, on Qt's connection and the window's surface.
bool ActivateWaylandSurface(QWindow& window, const std::string& token) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr || !QGuiApplication::platformName().startsWith(u"wayland")) {
        return false;
    }
    auto* display = static_cast<wl_display*>(
        native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
    auto* surface = static_cast<wl_surface*>(
        native->nativeResourceForWindow(QByteArrayLiteral("surface"), &window));
    if (display == nullptr || surface == nullptr) {
        return false;
    }
    // A queue of its own: Qt's event thread dispatches its own queue only, so the registry's
    // events come to this thread alone.
    const std::unique_ptr<wl_event_queue, QueueDeleter> queue(wl_display_create_queue(display));
    const std::unique_ptr<wl_display, WrapperDeleter> wrapper(
        static_cast<wl_display*>(wl_proxy_create_wrapper(display)));
    if (!queue || !wrapper) {
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper.get()), queue.get());
    std::unique_ptr<xdg_activation_v1, ActivationDeleter> activation;
    {
        const std::unique_ptr<wl_registry, RegistryDeleter> registry(
            wl_display_get_registry(wrapper.get()));
        if (!registry) {
            return false;
        }
        wl_registry_add_listener(registry.get(), &kRegistryListener, &activation);
        if (wl_display_roundtrip_queue(display, queue.get()) < 0) {
            return false;
        }
    }
    if (!activation) {
        return false;
    }
    xdg_activation_v1_activate(activation.get(), token.c_str(), surface);
    activation.reset();
    wl_display_flush(display);
    return true;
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
