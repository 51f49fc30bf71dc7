#include "platform/windowdecoration.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace radixel::platform {

void UseOwnWindowFrame() {
    if (!qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION")) {
        return;
    }
    // The plugins' folder lies as far from the program in the build tree as where installed.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (program.isEmpty()) {
        return;
    }
    const QString plugins = QDir::cleanPath(QFileInfo(program).absolutePath() +
                                            QStringLiteral("/" RADIXEL_PLUGIN_DIR_FROM_BIN));
    if (!QFileInfo::exists(plugins +
                           QStringLiteral("/wayland-decoration-client/libradixel-decoration.so"))) {
        return;
    }
    QCoreApplication::addLibraryPath(plugins);
    qputenv("QT_WAYLAND_DECORATION", QByteArrayLiteral("radixel"));
}

} // namespace radixel::platform
