#include "radixel/appicon.h"

#include <QString>

namespace radixel {

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(
            QStringLiteral(":/radixel/icons/hicolor/%1x%1/apps/io.github.radixel.Radixel.png")
                .arg(size),
            QSize(size, size));
    }
    return icon;
}

} // namespace radixel
