#include "app/about/webpage.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

#ifdef Q_OS_WIN
#include <QGuiApplication>
#include <qt_windows.h>
#include <shellapi.h>
#include <string>
#endif

namespace radixel {

void OpenWebPage([[maybe_unused]] QWidget* owner, const QUrl& url) {
#ifdef Q_OS_WIN
    // Qt on another platform (the tests' offscreen one) opens it its own way.
    if (QGuiApplication::platformName() != QLatin1String("windows")) {
        QDesktopServices::openUrl(url);
        return;
    }
    // The shell's "open" verb starts the default browser; its result is not examined.
    const std::wstring address = url.toString(QUrl::FullyEncoded).toStdWString();
    const auto handle = owner != nullptr ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    ShellExecuteW(handle, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
#else
    QDesktopServices::openUrl(url);
#endif
}

} // namespace radixel
