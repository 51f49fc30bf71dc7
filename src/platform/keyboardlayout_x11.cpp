#include "platform/keyboardlayout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace radixel::platform {

namespace {

// A connection of its own: Qt's may be XCB-only, and this one is opened on first use only.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    ~XkbKeyboardLayout() override {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }

    bool ActivateUsEnglish() override {
        const std::optional<int> group = UsGroup();
        if (!group) {
            return false;
        }
        XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned>(*group));
        XFlush(display_);
        return true;
    }

    bool CanActivateUsEnglish() override { return UsGroup().has_value(); }

private:
    // Read each time: the user may change the layouts while the program runs.
    std::optional<int> UsGroup() {
        if (display_ == nullptr && !triedOpen_) {
            triedOpen_ = true;
            display_ = XOpenDisplay(nullptr);
        }
        if (display_ == nullptr) {
            return std::nullopt;
        }
        XkbDescPtr keyboard = XkbAllocKeyboard();
        if (keyboard == nullptr) {
            return std::nullopt;
        }
        std::optional<int> group;
        if (XkbGetNames(display_, XkbSymbolsNameMask, keyboard) == Success &&
            keyboard->names != nullptr && keyboard->names->symbols != None) {
            if (char* symbols = XGetAtomName(display_, keyboard->names->symbols)) {
                group = FindUsGroup(symbols);
                XFree(symbols);
            }
        }
        XkbFreeKeyboard(keyboard, 0, True);
        return group;
    }

    Display* display_ = nullptr;
    bool triedOpen_ = false;
};

class NoKeyboardLayout final : public KeyboardLayout {
public:
    bool ActivateUsEnglish() override { return false; }
    bool CanActivateUsEnglish() override { return false; }
};

} // namespace

std::unique_ptr<KeyboardLayout> CreateKeyboardLayout(std::string_view qtPlatformName) {
    if (qtPlatformName == "xcb") {
        return std::make_unique<XkbKeyboardLayout>();
    }
    return std::make_unique<NoKeyboardLayout>();
}

// XKB key codes of the evdev rules (X11 and Wayland alike): the Linux key code plus 8.
std::optional<char16_t> LetterAtKeyPosition(std::uint32_t nativeScanCode) {
    switch (nativeScanCode) {
    case 38:
        return u'A';
    case 56:
        return u'B';
    case 54:
        return u'C';
    case 40:
        return u'D';
    case 26:
        return u'E';
    case 41:
        return u'F';
    default:
        return std::nullopt;
    }
}

} // namespace radixel::platform
