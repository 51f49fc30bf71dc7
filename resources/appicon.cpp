#include "radixel/appicon.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace radixel {

QString AppId() {
    return QStringLiteral(RADIXEL_APP_ID);
}

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {RADIXEL_ICON_SIZES}) {
        // Read as PNG outright: a reader left to guess, as QIcon::addFile's is, loads every
        // image-format plugin installed to ask it about ".png", a few milliseconds of every start.
        QImageReader reader(
            QStringLiteral(":/radixel/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId()),
            "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace radixel
