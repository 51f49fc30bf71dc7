/*
 * Switches the keyboard to the US English layout and maps a few physical keys to fixed characters,
 * whatever layout is active.
 */
#include "platform/keyboardlayout.h"

#include <windows.h>

namespace radixel::platform {

namespace {

class Win32KeyboardLayout final : public KeyboardLayout {
public:
    bool ActivateUsEnglish() override {
        HKL layout = LoadKeyboardLayoutW(L"00000409", 0);
        // ActivateKeyboardLayout returns the previous layout, or null on failure.
        return layout != nullptr && ActivateKeyboardLayout(layout, 0) != nullptr;
    }
};

} // namespace

std::unique_ptr<KeyboardLayout> CreateKeyboardLayout(std::string_view qtPlatformName) {
    static_cast<void>(qtPlatformName);
    return std::make_unique<Win32KeyboardLayout>();
}

// Set 1 scan codes, which Windows reports for the keys.
std::optional<char16_t> LetterAtKeyPosition(std::uint32_t nativeScanCode) {
    // Goes by position, not by what the key types: 0x1E gives 'A' even on a French layout, where
    // that key types Q.
    switch (nativeScanCode) {
    case 0x1E:
        return u'A';
    case 0x30:
        return u'B';
    case 0x2E:
        return u'C';
    case 0x20:
        return u'D';
    case 0x12:
        return u'E';
    case 0x21:
        return u'F';
    case 0x33:
        return u',';
    case 0x34:
        return u'.';
    default:
        return std::nullopt;
    }
}

} // namespace radixel::platform
