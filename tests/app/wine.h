#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

namespace radixel {

// Whether the Windows build runs under wine, which has neither Verdana nor Courier New: what
// depends on their exact glyph widths is checked on Linux and on a real Windows only.
inline bool RunsUnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

} // namespace radixel
