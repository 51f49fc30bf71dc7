// Reads back from Windows what the end-to-end run of radixel.exe checks: the marker, the main
// window's state, the resources of the executable, the clipboard; and does what a user or a
// second copy would do to the window. Each command prints its finding and exits with 0, or
// exits with 1 when it does not hold.
//   winprobe mapping NAME            the named file mapping exists
//   winprobe window TITLE            prints "none", "minimized" or "normal"
//   winprobe minimize TITLE          minimises the window
//   winprobe foreground TITLE        only SetForegroundWindow
//   winprobe post TITLE              only PostMessageW(WM_RESTOREAPP, 0, 0)
//   winprobe close TITLE             WM_CLOSE, as the title bar's close button sends it
//   winprobe clipboard               prints the clipboard's text as UTF-8
//   winprobe version EXE             prints the fixed versions, the translation, the strings
//   winprobe manifest EXE            prints the manifest resource
//   winprobe browser FILE URL        the stand-in browser: writes URL to FILE
#include <cstdio>
#include <cwchar>
#include <string>
#include <windows.h>

// RT_MANIFEST is 24; the header spells it for the ANSI calls only unless UNICODE is set.

namespace {

constexpr UINT kRestoreApp = WM_USER + 500;

std::string Utf8(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

void Print(const std::wstring& text) {
    const std::string bytes = Utf8(text) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

int Mapping(const wchar_t* name) {
    const HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name);
    if (mapping == nullptr) {
        Print(L"no mapping");
        return 1;
    }
    CloseHandle(mapping);
    Print(L"mapping exists");
    return 0;
}

int Window(const wchar_t* title) {
    const HWND window = FindWindowW(nullptr, title);
    Print(window == nullptr ? L"none" : IsIconic(window) ? L"minimized" : L"normal");
    return window == nullptr ? 1 : 0;
}

int OnWindow(const wchar_t* title, const wchar_t* what) {
    const HWND window = FindWindowW(nullptr, title);
    if (window == nullptr) {
        Print(L"none");
        return 1;
    }
    const std::wstring action = what;
    if (action == L"minimize") {
        ShowWindow(window, SW_MINIMIZE);
    } else if (action == L"foreground") {
        SetForegroundWindow(window);
    } else if (action == L"post") {
        return PostMessageW(window, kRestoreApp, 0, 0) != FALSE ? 0 : 1;
    } else if (action == L"close") {
        return PostMessageW(window, WM_CLOSE, 0, 0) != FALSE ? 0 : 1;
    }
    return 0;
}

int Clipboard() {
    if (!OpenClipboard(nullptr)) {
        return 1;
    }
    int status = 1;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data)); text != nullptr) {
            Print(text);
            GlobalUnlock(data);
            status = 0;
        }
    }
    CloseClipboard();
    return status;
}

int Version(const wchar_t* exe) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe, &ignored);
    if (size == 0) {
        Print(L"no version block");
        return 1;
    }
    std::string block(size, '\0');
    if (!GetFileVersionInfoW(exe, 0, size, block.data())) {
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
        return 1;
    }
    wchar_t line[256];
    std::swprintf(line, 256, L"FileVersion %u.%u.%u.%u", HIWORD(fixed->dwFileVersionMS),
                  LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                  LOWORD(fixed->dwFileVersionLS));
    Print(line);
    std::swprintf(line, 256, L"ProductVersion %u.%u.%u.%u", HIWORD(fixed->dwProductVersionMS),
                  LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
                  LOWORD(fixed->dwProductVersionLS));
    Print(line);
    const WORD* translation = nullptr;
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                       reinterpret_cast<void**>(const_cast<WORD**>(&translation)), &length) &&
        length >= 4) {
        std::swprintf(line, 256, L"Translation %u %u", translation[0], translation[1]);
        Print(line);
        for (const wchar_t* name : {L"ProductName", L"FileVersion", L"ProductVersion"}) {
            wchar_t path[128];
            std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0],
                          translation[1], name);
            wchar_t* value = nullptr;
            if (VerQueryValueW(block.data(), path, reinterpret_cast<void**>(&value), &length)) {
                Print(std::wstring(name) + L" " + value);
            }
        }
    }
    return 0;
}

int Manifest(const wchar_t* exe) {
    const HMODULE module =
        LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        return 1;
    }
    int status = 1;
    if (const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const HGLOBAL loaded = LoadResource(module, resource);
        const auto* bytes = static_cast<const char*>(LockResource(loaded));
        std::fwrite(bytes, 1, SizeofResource(module, resource), stdout);
        status = 0;
    }
    FreeLibrary(module);
    return status;
}

int Browser(const wchar_t* file, const wchar_t* url) {
    FILE* out = _wfopen(file, L"wb");
    if (out == nullptr) {
        return 1;
    }
    const std::string text = Utf8(url) + "\n";
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (argc == 2 && command == L"clipboard") {
        return Clipboard();
    }
    if (argc == 3 && command == L"mapping") {
        return Mapping(argv[2]);
    }
    if (argc == 3 && command == L"window") {
        return Window(argv[2]);
    }
    if (argc == 3 && (command == L"minimize" || command == L"foreground" || command == L"post" ||
                      command == L"close")) {
        return OnWindow(argv[2], argv[1]);
    }
    if (argc == 3 && command == L"version") {
        return Version(argv[2]);
    }
    if (argc == 3 && command == L"manifest") {
        return Manifest(argv[2]);
    }
    if (argc == 4 && command == L"browser") {
        return Browser(argv[2], argv[3]);
    }
    std::fputs("usage: winprobe mapping|window|minimize|foreground|post|close|clipboard|version|"
               "manifest|browser ...\n",
               stderr);
    return 2;
}
