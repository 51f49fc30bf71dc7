#include "app/solution/sheetoutput.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#ifdef RADIXEL_HAS_SVG
#include <QSvgGenerator>
#endif
#include <algorithm>

namespace radixel::sheetview {

namespace {

constexpr qreal kScreenDpi = 96;
const QString kDocumentTitle = QStringLiteral("Решение");
// Past this many pixels a side, pictures are more than viewers and editors take.
constexpr qreal kLargestPicture = 32767;

QByteArray PngBytes(const Layout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Picture(layout, PaperPalette()).save(&buffer, "PNG");
    return bytes;
}

#ifdef RADIXEL_HAS_SVG
QByteArray SvgBytes(const Layout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(kDocumentTitle);
    svg.setSize(layout.size.toSize());
    svg.setViewBox(QRectF(QPointF(), layout.size));
    svg.setResolution(qRound(kScreenDpi * layout.scale));
    QPainter painter(&svg);
    Paint(painter, layout, PaperPalette());
    painter.end();
    return bytes;
}
#endif

QByteArray PdfBytes(const Layout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(kDocumentTitle);
    pdf.setCreator(QStringLiteral("Radixel"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter(&pdf);
    PaintPages(painter, pdf, layout, PaperPalette());
    painter.end();
    return bytes;
}

// The lowest place at or above `limit` where no text is cut in two.
qreal PageBreak(const Layout& layout, qreal top, qreal limit) {
    qreal cut = limit;
    for (const PlacedText& text : layout.texts) {
        if (text.box.top() < cut && text.box.bottom() > cut && text.box.top() > top) {
            cut = text.box.top();
        }
    }
    return cut;
}

} // namespace

bool WritesSvg() {
#ifdef RADIXEL_HAS_SVG
    return true;
#else
    return false;
#endif
}

QPalette PaperPalette() {
    QPalette palette(Qt::black, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Link, QColor(0x00, 0x4d, 0xa0));
    palette.setColor(QPalette::LinkVisited, QColor(0xa0, 0x1c, 0x3c));
    palette.setColor(QPalette::PlaceholderText, QColor(0x5a, 0x5a, 0x5a));
    return palette;
}

QImage Picture(const Layout& layout, const QPalette& palette) {
    if (std::max(layout.size.width(), layout.size.height()) > kLargestPicture) {
        return {};
    }
    QImage image(layout.size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image; // too large for memory
    }
    image.fill(palette.color(QPalette::Base));
    const int dotsPerMetre = qRound(kScreenDpi * layout.scale / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    Paint(painter, layout, palette);
    return image;
}

std::optional<QString> SaveFile(const Layout& layout, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (suffix == u"png") {
        bytes = PngBytes(layout);
        if (bytes.isEmpty()) {
            return QStringLiteral("Решение слишком велико для рисунка PNG; сохраните его в "
                                  "файл SVG или PDF.");
        }
    } else if (suffix == u"svg") {
#ifdef RADIXEL_HAS_SVG
        bytes = SvgBytes(layout);
#else
        return QStringLiteral("Эта сборка программы не сохраняет SVG; сохраните решение в "
                              "файл PNG или PDF.");
#endif
    } else if (suffix == u"pdf") {
        bytes = PdfBytes(layout);
    } else {
        return QStringLiteral("Решение сохраняется в файл PNG, SVG или PDF; имя «%1» "
                              "не оканчивается ни на .png, ни на .svg, ни на .pdf.")
            .arg(QFileInfo(path).fileName());
    }
    // Written whole or not at all: an older file of the name survives a failed save.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return QStringLiteral("Не удалось сохранить решение в файл «%1»: %2.")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return std::nullopt;
}

void PaintPages(QPainter& painter, QPagedPaintDevice& device, const Layout& layout,
                const QPalette& palette) {
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    qreal zoom = device.logicalDpiX() / (kScreenDpi * layout.scale);
    zoom = std::min(zoom, page.width() / std::max<qreal>(layout.size.width(), 1));
    const qreal pageHeight = page.height() / zoom;
    qreal top = 0;
    while (top < layout.size.height()) {
        const qreal bottom = PageBreak(layout, top, top + pageHeight);
        if (top > 0) {
            device.newPage();
        }
        painter.save();
        painter.scale(zoom, zoom);
        painter.translate(0, -top);
        painter.setClipRect(QRectF(0, top, layout.size.width(), bottom - top));
        Paint(painter, layout, palette);
        painter.restore();
        top = bottom;
    }
}

} // namespace radixel::sheetview
