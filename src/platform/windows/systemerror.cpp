/*
 * Turns a Windows error code into the system's own message, or an empty string when it has none.
 */
#include "platform/singleinstance.h"

#include <windows.h>

namespace radixel::platform {

QString SystemErrorText(int code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text =
        length > 0 ? QString::fromWCharArray(buffer, static_cast<int>(length)) : QString();
    // FormatMessageW allocated this buffer, so LocalFree has to release it.
    LocalFree(buffer);
    return text.trimmed();
}

} // namespace radixel::platform
