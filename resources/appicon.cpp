#include "radixel/appicon.h"

#include <QString>

namespace radixel {

QString AppId() {
    return QStringLiteral(RADIXEL_APP_ID);
}

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {RADIXEL_ICON_SIZES}) {
        icon.addFile(
            QStringLiteral(":/radixel/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId()),
            QSize(size, size));
    }
    return icon;
}

} // namespace radixel
