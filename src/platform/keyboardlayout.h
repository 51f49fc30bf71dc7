#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// Switching the keyboard to US English, so that the letters A to F can be typed from a Cyrillic
// layout. Windows: LoadKeyboardLayoutW("00000409", 0) and ActivateKeyboardLayout. X11: the XKB
// group whose layout is "us" is locked, when the user has one configured. Wayland gives
// programs no such control, and neither does XWayland: the compositor owns the keyboard's state
// there and puts its own group back on the next modifier. Wherever the switch is missing, or the
// user switches back, the fields read the keys by their position (LetterAtKeyPosition).
namespace radixel::platform {

class KeyboardLayout {
public:
    KeyboardLayout() = default;
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;
    virtual ~KeyboardLayout() = default;

    // Makes US English the active layout; false when there is none to make active.
    virtual bool ActivateUsEnglish() = 0;
};

// The layout switch of the windowing system Qt runs on ("xcb", "windows", ...); one that does
// nothing elsewhere.
std::unique_ptr<KeyboardLayout> CreateKeyboardLayout(std::string_view qtPlatformName);

// What the key at this position (QKeyEvent::nativeScanCode) types on a US keyboard, whatever
// layout is active, when that is a letter "A" to "F", "," or "."; nullopt for any other key.
std::optional<char16_t> LetterAtKeyPosition(std::uint32_t nativeScanCode);

// The zero-based XKB group of the "us" layout in an XKB symbols name such as
// "pc+ru+us:2+inet(evdev)", or nullopt when it names none.
std::optional<int> FindUsGroup(std::string_view symbols);

} // namespace radixel::platform
