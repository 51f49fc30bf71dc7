/*
 * Passes a launcher's activation token to the Wayland compositor for a window that already has a
 * surface. The exported entry checks its pointers, then borrows the display and surface from Qt,
 * finds xdg_activation_v1 through a registry on a private event queue, and sends the request. Each
 * call looks the global up afresh and keeps nothing afterwards; the display and surface stay Qt's
 * and are not destroyed here.
 */
#include "platform/linux/waylandactivation.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <memory>
#include <qpa/qplatformnativeinterface.h>
#include <type_traits>
#include <wayland-client.h>

namespace radixel::platform {

namespace {

struct QueueDeleter {
    void operator()(wl_event_queue* queue) const noexcept { wl_event_queue_destroy(queue); }
};
// A wrapper is freed with its own call; it shares Qt's connection, which must stay open.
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
    // The first match is kept. Version 1 already has the activate request, so any compositor
    // offering the interface accepts this bind.
    if (!activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
        activation.reset(static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1)));
    }
}

// Nothing to undo, but libwayland aborts on an event whose listener entry is null.
void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

// Qt 6.4 hands XDG_ACTIVATION_TOKEN to the compositor only when a window is first shown, so the
// running copy speaks xdg_activation_v1 itself, on Qt's connection and the window's surface.
bool ActivateWaylandSurface(QWindow& window, const char* token) {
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
    // Objects made through the wrapper start on its queue, so no registry event can slip onto
    // Qt's. Declared after the queue, the wrapper is destroyed before it, as libwayland requires.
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
        // Blocks until the compositor has announced its globals; OnGlobal fills activation during
        // this call.
        if (wl_display_roundtrip_queue(display, queue.get()) < 0) {
            return false;
        }
    }
    if (!activation) {
        return false;
    }
    xdg_activation_v1_activate(activation.get(), token, surface);
    // Destroyed before the flush so that both requests leave together. The protocol sends no reply
    // to activate: true means asked, not focused.
    activation.reset();
    wl_display_flush(display);
    return true;
}

} // namespace

} // namespace radixel::platform

// The module's one entry, found by name when it is loaded (a WaylandActivate).
extern "C" __attribute__((visibility("default"))) bool radixel_wayland_activate(QWindow* window,
                                                                                const char* token) {
    return window != nullptr && token != nullptr &&
           radixel::platform::ActivateWaylandSurface(*window, token);
}
// The loader casts the symbol to WaylandActivate unchecked, so a signature mismatch must fail
// here, at build time.
static_assert(
    std::is_same_v<decltype(&radixel_wayland_activate), radixel::platform::WaylandActivate>);
