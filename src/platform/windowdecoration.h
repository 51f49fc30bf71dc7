#pragma once

// Where Qt draws the window frame itself (Wayland without the compositor's frames), the frame
// is the program's own plugin, which offers maximise only to windows that can be maximised.
// Called before the application object exists; a frame the user chose (QT_WAYLAND_DECORATION)
// stays, and without the plugin installed Qt keeps its own.
namespace radixel::platform {

void UseOwnWindowFrame();

} // namespace radixel::platform
