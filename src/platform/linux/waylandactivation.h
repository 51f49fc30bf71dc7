#pragma once

class QWindow;

// xdg_activation_v1, spoken on Qt's own Wayland connection, is a module of the program's own
// (platform/programmodule.h): only a Wayland start that hands the running copy a token needs
// libwayland-client, and every other start would load it for nothing.
namespace radixel::platform {

inline constexpr const char* kWaylandActivationModule = "radixel-wayland-activation";
inline constexpr const char* kWaylandActivationEntry = "radixel_wayland_activate";

// The module's entry: activates the shown window's surface with the token. False when Qt's
// platform is not Wayland, the window has no surface yet or the compositor offers no
// xdg_activation_v1.
using WaylandActivate = bool (*)(QWindow* window, const char* token);

} // namespace radixel::platform
