#include "platform/keyboardlayout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>
#include <string_view>

namespace radixel::platform {

namespace {

// The few RandR calls that name the outputs, from libXrandr loaded when first needed: only an
// older XWayland needs them, and linked, the library (with libXext) would load at every start.
struct RandR {
    decltype(&XRRQueryExtension) queryExtension = nullptr;
    decltype(&XRRGetScreenResourcesCurrent) screenResources = nullptr;
    decltype(&XRRGetOutputInfo) outputInfo = nullptr;
    decltype(&XRRFreeOutputInfo) freeOutputInfo = nullptr;
    decltype(&XRRFreeScreenResources) freeScreenResources = nullptr;

    bool Complete() const {
        return queryExtension != nullptr && screenResources != nullptr && outputInfo != nullptr &&
               freeOutputInfo != nullptr && freeScreenResources != nullptr;
    }
};

template <typename Function> void Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
}

// Null where the system has no libXrandr; loaded once and kept for the program's life.
const RandR* LoadedRandR() {
    static const RandR randr = [] {
        RandR loaded;
        if (void* library = dlopen("libXrandr.so.2", RTLD_LAZY | RTLD_LOCAL)) {
            Resolve(library, "XRRQueryExtension", loaded.queryExtension);
            Resolve(library, "XRRGetScreenResourcesCurrent", loaded.screenResources);
            Resolve(library, "XRRGetOutputInfo", loaded.outputInfo);
            Resolve(library, "XRRFreeOutputInfo", loaded.freeOutputInfo);
            Resolve(library, "XRRFreeScreenResources", loaded.freeScreenResources);
        }
        return loaded;
    }();
    return randr.Complete() ? &randr : nullptr;
}

// XWayland names itself in an extension (from version 23.1) and, before that, only in the names
// of its outputs, "XWAYLAND0" and on. A group locked there lasts only until the compositor sends
// its own keyboard state again, at the next Shift, so it is not locked.
bool IsXWayland(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) != False) {
        return true;
    }
    const RandR* randr = LoadedRandR();
    if (randr == nullptr || randr->queryExtension(display, &event, &error) == False) {
        return false;
    }
    XRRScreenResources* resources = randr->screenResources(display, DefaultRootWindow(display));
    if (resources == nullptr) {
        return false;
    }
    bool xwayland = false;
    for (int i = 0; i < resources->noutput && !xwayland; ++i) {
        if (XRROutputInfo* output = randr->outputInfo(display, resources, resources->outputs[i])) {
            xwayland = std::string_view(output->name, static_cast<std::size_t>(output->nameLen))
                           .starts_with("XWAYLAND");
            randr->freeOutputInfo(output);
        }
    }
    randr->freeScreenResources(resources);
    return xwayland;
}

// A connection of its own: Qt's may be XCB-only, and this one is opened on first use only.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    ~XkbKeyboardLayout() override {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }

    // On XWayland there is no group to lock: see IsXWayland.
    bool ActivateUsEnglish() override {
        const std::optional<int> group = UsGroup();
        if (!group) {
            return false;
        }
        XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned>(*group));
        XFlush(display_);
        return true;
    }

private:
    // Read each time: the user may change the layouts while the program runs.
    std::optional<int> UsGroup() {
        if (display_ == nullptr && !triedOpen_) {
            triedOpen_ = true;
            display_ = XOpenDisplay(nullptr);
            onXWayland_ = display_ != nullptr && IsXWayland(display_);
        }
        if (display_ == nullptr || onXWayland_) {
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
    bool onXWayland_ = false;
};

class NoKeyboardLayout final : public KeyboardLayout {
public:
    bool ActivateUsEnglish() override { return false; }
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
    case 59:
        return u',';
    case 60:
        return u'.';
    default:
        return std::nullopt;
    }
}

} // namespace radixel::platform
