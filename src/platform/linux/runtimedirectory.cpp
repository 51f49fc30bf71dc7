#include "platform/linux/runtimedirectory.h"

#include "platform/singleinstance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace radixel::platform {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "host:number" of an X display name, without the screen: ":0", ":0.0" and "unix:0" are one
// display.
std::string XDisplayIdentity(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) {
        return display;
    }
    std::string host = display.substr(0, colon);
    if (host == "unix") {
        host.clear();
    }
    const std::string number = display.substr(colon + 1);
    return host + ':' + number.substr(0, number.find('.'));
}

// The graphical session the copy is going to show on. A Wayland compositor is the session even
// for a copy that runs through its XWayland; a relative WAYLAND_DISPLAY names a socket in the
// runtime directory, as the client library reads it.
std::string SessionIdentity() {
    if (const std::string wayland = Environment("WAYLAND_DISPLAY"); !wayland.empty()) {
        return "wayland:" +
               (wayland[0] == '/' ? wayland : Environment("XDG_RUNTIME_DIR") + '/' + wayland);
    }
    if (const std::string display = Environment("DISPLAY"); !display.empty()) {
        return "x11:" + XDisplayIdentity(display);
    }
    return "none";
}

} // namespace

int UsableDirectory(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0700) == 0) {
        // Whatever the umask took away.
        ::chmod(dir.c_str(), 0700);
    } else if (errno != EEXIST) {
        return errno;
    }
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0) {
        return errno;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 0777) != 0700) {
        return EACCES;
    }
    return 0;
}

// A shared or foreign runtime directory would let another user take the lock or answer in this
// copy's place.
int RuntimeDirectory(std::string& dir) {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && xdg[0] == '/') {
        if (UsableDirectory(xdg) == 0) {
            dir = xdg;
            return 0;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    dir = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    dir += "/radixel-" + std::to_string(::getuid());
    return UsableDirectory(dir);
}

QString SessionMarkerName(const QString& markerName) {
    const std::string identity = SessionIdentity();
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(identity), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return markerName + QLatin1Char('-') + QString::fromLatin1(digest);
}

} // namespace radixel::platform
