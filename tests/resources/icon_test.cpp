#include "radixel/appicon.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPixmap>
#include <QTest>
#include <algorithm>

// The rendered icon: every size in the theme tree, in the Windows .ico and in the window icon.
class TIconTest : public QObject {
    Q_OBJECT

private slots:
    // First: any image read in this process before would have loaded the plugins' metadata.
    void windowIconOpensNoImagePlugin();
    void renderedPng_data();
    void renderedPng();
    void icoHoldsTheSixImages();
    void iconImageIsTheFilesImage_data();
    void iconImageIsTheFilesImage();
    void windowIconOffersTheWindowSizesAndDrawsAny();
};

namespace {

const QList<int> kSizes{RADIXEL_ICON_SIZES};

QString ResourcesDir() {
    return QStringLiteral(RADIXEL_RESOURCES_DIR);
}

QString PngPath(int size) {
    return ResourcesDir() + QStringLiteral("/icons/hicolor/%1x%1/apps/%2.png")
                                .arg(size)
                                .arg(QStringLiteral(RADIXEL_APP_ID));
}

// The file as Qt's own reader decodes it, in the format the icon's images have.
QImage ReadWithQt(int size) {
    return QImage(PngPath(size)).convertToFormat(QImage::Format_RGBA8888);
}

QStringList pluginMessages;

void KeepPluginMessage(QtMsgType /*type*/, const QMessageLogContext& /*context*/,
                       const QString& message) {
    pluginMessages.append(message);
}

void SizeRows() {
    QTest::addColumn<int>("size");
    for (const int size : kSizes) {
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(size))) << size;
    }
}

} // namespace

void TIconTest::windowIconOpensNoImagePlugin() {
    // The plugin loader says which directories it reads; the image formats are in their own.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.factoryloader.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(KeepPluginMessage);
    const QIcon icon = radixel::AppIcon();
    for (const QSize size : icon.availableSizes()) {
        icon.pixmap(size);
    }
    const qsizetype byTheIcon = pluginMessages.size();
    // Qt's reader, as a check that the loader's messages reach the test.
    const QImage probe(PngPath(16));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    const QStringList iconMessages = pluginMessages.mid(0, byTheIcon);
    QVERIFY2(iconMessages.filter(QStringLiteral("imageformats")).isEmpty(),
             qPrintable(iconMessages.join(u'\n')));
    QVERIFY(!probe.isNull());
#ifndef QT_STATIC
    // A static Qt has its plugins built in and looks in no directory for them.
    QVERIFY2(!pluginMessages.mid(byTheIcon).filter(QStringLiteral("imageformats")).isEmpty(),
             "the plugin loader's messages do not reach the test");
#endif
}

void TIconTest::renderedPng_data() {
    SizeRows();
}

void TIconTest::renderedPng() {
    QFETCH(int, size);
    const QString path = PngPath(size);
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

void TIconTest::iconImageIsTheFilesImage_data() {
    SizeRows();
}

// The icon's own reading of its PNGs gives Qt's pixels, every one.
void TIconTest::iconImageIsTheFilesImage() {
    QFETCH(int, size);
    const QImage image = radixel::AppIconImage(size);
    QCOMPARE(image.format(), QImage::Format_RGBA8888);
    QCOMPARE(image, ReadWithQt(size));
}

void TIconTest::windowIconOffersTheWindowSizesAndDrawsAny() {
    const QIcon icon = radixel::AppIcon();
    QList<int> offered;
    for (const QSize size : icon.availableSizes()) {
        offered.append(size.width());
    }
    std::sort(offered.begin(), offered.end());
    QCOMPARE(offered, (QList<int>{16, 32, 48, 64}));
    // Every rendered size is drawn from its own file, and one between them from a larger one.
    // A pixmap holds its pixels premultiplied; so does what it is compared with.
    for (const int size : kSizes) {
        const QImage drawn = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 ReadWithQt(size).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    const QPixmap between = icon.pixmap(QSize(24, 24));
    QCOMPARE(between.size(), QSize(24, 24));
    QCOMPARE(qAlpha(between.toImage().pixel(12, 12)), 255);
}

QTEST_MAIN(TIconTest)
#include "icon_test.moc"
