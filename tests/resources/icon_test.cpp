#include "radixel/appicon.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <algorithm>

// The rendered icon: every size in the theme tree, in the Windows .ico and in the window icon.
class TIconTest : public QObject {
    Q_OBJECT

private slots:
    void renderedPng_data();
    void renderedPng();
    void icoHoldsTheSixImages();
    void windowIconOffersEverySize();
};

namespace {

const QList<int> kSizes{RADIXEL_ICON_SIZES};

QString ResourcesDir() {
    return QStringLiteral(RADIXEL_RESOURCES_DIR);
}

} // namespace

void TIconTest::renderedPng_data() {
    QTest::addColumn<int>("size");
    for (const int size : kSizes) {
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(size))) << size;
    }
}

void TIconTest::renderedPng() {
    QFETCH(int, size);
    const QString path = ResourcesDir() + QStringLiteral("/icons/hicolor/%1x%1/apps/%2.png")
                                              .arg(size)
                                              .arg(QStringLiteral(RADIXEL_APP_ID));
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    // The corners of the rounded tile are see-through, its centre is not.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

void TIconTest::icoHoldsTheSixImages() {
    QImageReader reader(ResourcesDir() + QStringLiteral("/icons/radixel.ico"), "ico");
    QCOMPARE(reader.imageCount(), int(kSizes.size()));
    QList<int> found;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        QVERIFY(image.hasAlphaChannel());
        found.append(image.width());
    }
    std::sort(found.begin(), found.end());
    QCOMPARE(found, kSizes);
}

void TIconTest::windowIconOffersEverySize() {
    const QIcon icon = radixel::AppIcon();
    QList<int> sizes;
    for (const QSize size : icon.availableSizes()) {
        QCOMPARE(icon.pixmap(size).size(), size);
        sizes.append(size.width());
    }
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, kSizes);
}

QTEST_MAIN(TIconTest)
#include "icon_test.moc"
