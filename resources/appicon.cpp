#include "radixel/appicon.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

namespace radixel {

namespace {

constexpr std::array kRenderedSizes{RADIXEL_ICON_SIZES};
// The window is handed these alone, since the window system takes every size offered at each
// start, and a dock that shows larger takes the icon from the desktop entry's theme instead.
constexpr std::array kWindowSizes{RADIXEL_WINDOW_ICON_SIZES};

QString IconPath(int size) {
    return QStringLiteral(":/radixel/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId());
}

// PNG, as the icon's files hold it: 8-bit RGBA, not interlaced, in one zlib stream over the
// IDAT chunks, each row behind its filter byte.
constexpr std::array<char, 8> kPngSignature{'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
constexpr int kChannels = 4;

struct PngParts {
    int width = 0;
    int height = 0;
    bool plainRgba = false;
    QByteArray compressed;
};

PngParts SplitPng(const QByteArray& file) {
    PngParts parts;
    if (!file.startsWith(QByteArrayView(kPngSignature.data(), kPngSignature.size()))) {
        return parts;
    }
    constexpr qsizetype kHeader = 8; // length and type
    constexpr qsizetype kChecksum = 4;
    for (qsizetype at = kPngSignature.size(); at + kHeader <= file.size();) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        const QByteArrayView type(file.constData() + at + 4, 4);
        const qsizetype data = at + kHeader;
        if (length > quint32(file.size()) || data + qsizetype(length) + kChecksum > file.size()) {
            return {};
        }
        const char* bytes = file.constData() + data;
        if (type == "IHDR" && length >= 13) {
            parts.width = int(qFromBigEndian<quint32>(bytes));
            parts.height = int(qFromBigEndian<quint32>(bytes + 4));
            // Bit depth 8, colour type 6 (RGBA), compression 0, filter 0, no interlace.
            parts.plainRgba = bytes[8] == 8 && bytes[9] == 6 && bytes[10] == 0 && bytes[11] == 0 &&
                              bytes[12] == 0;
        } else if (type == "IDAT") {
            parts.compressed.append(bytes, length);
        } else if (type == "IEND") {
            break;
        }
        at = data + length + kChecksum;
    }
    return parts;
}

quint8 Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return quint8(left);
    }
    return quint8(toUp <= toUpLeft ? up : upLeft);
}

// Undoes one row's filter in place, against the row above (zeros for the first).
bool Unfilter(char filter, uchar* row, const uchar* above, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i) {
        const int left = i >= kChannels ? row[i - kChannels] : 0;
        const int up = above[i];
        const int upLeft = i >= kChannels ? above[i - kChannels] : 0;
        switch (filter) {
        case 0:
            break;
        case 1:
            row[i] = uchar(row[i] + left);
            break;
        case 2:
            row[i] = uchar(row[i] + up);
            break;
        case 3:
            row[i] = uchar(row[i] + (left + up) / 2);
            break;
        case 4:
            row[i] = uchar(row[i] + Paeth(left, up, upLeft));
            break;
        default:
            return false;
        }
    }
    return true;
}

// Reads the icon's own kind of PNG with zlib and nothing else: any image reader, even one told
// the format, first loads the metadata of every image-format plugin installed. A null image for
// anything else.
QImage ReadPlainPng(const QByteArray& file) {
    const PngParts parts = SplitPng(file);
    constexpr int kLargest = 4096;
    if (!parts.plainRgba || parts.width <= 0 || parts.height <= 0 || parts.width > kLargest ||
        parts.height > kLargest) {
        return {};
    }
    const qsizetype rowLength = qsizetype(parts.width) * kChannels;
    const qsizetype expected = (rowLength + 1) * parts.height;
    // qUncompress reads the size of what comes out in front of the zlib stream.
    QByteArray stream(4, '\0');
    qToBigEndian<quint32>(quint32(expected), stream.data());
    stream.append(parts.compressed);
    const QByteArray rows = qUncompress(stream);
    if (rows.size() != expected) {
        return {};
    }
    QImage image(parts.width, parts.height, QImage::Format_RGBA8888);
    const QByteArray zeros(rowLength, '\0');
    const uchar* above = reinterpret_cast<const uchar*>(zeros.constData());
    for (int y = 0; y < parts.height; ++y) {
        const char* filtered = rows.constData() + y * (rowLength + 1);
        uchar* row = image.scanLine(y);
        std::copy_n(filtered + 1, rowLength, row);
        if (!Unfilter(filtered[0], row, above, rowLength)) {
            return {};
        }
        above = row;
    }
    return image;
}

// The icon's sizes, each read the first time it is drawn.
class AppIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize wanted = actualSize(size, mode, state);
        if (wanted.isEmpty()) {
            return {};
        }
        const QPixmap& rendered = Rendered(RenderedSizeFor(wanted.width()));
        if (rendered.size() == wanted) {
            return rendered;
        }
        return rendered.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const int size : kWindowSizes) {
                sizes.append(QSize(size, size));
            }
        }
        return sizes;
    }

    QString key() const override { return QStringLiteral("RadixelAppIcon"); }
    QIconEngine* clone() const override { return new AppIconEngine(*this); }

private:
    // The smallest rendered size that covers `side`, or the largest.
    static int RenderedSizeFor(int side) {
        const auto* covering = std::find_if(kRenderedSizes.begin(), kRenderedSizes.end(),
                                            [side](int size) { return size >= side; });
        return covering != kRenderedSizes.end() ? *covering : kRenderedSizes.back();
    }

    const QPixmap& Rendered(int size) {
        QPixmap& kept = rendered_[size];
        if (kept.isNull()) {
            kept = QPixmap::fromImage(AppIconImage(size));
        }
        return kept;
    }

    std::map<int, QPixmap> rendered_;
};

} // namespace

QString AppId() {
    return QStringLiteral(RADIXEL_APP_ID);
}

QImage AppIconImage(int size) {
    QFile file(IconPath(size));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    QImage image = ReadPlainPng(bytes);
    if (image.isNull()) {
        // Some other kind of PNG: Qt's reader, told the format.
        QImageReader reader(IconPath(size), "png");
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    return image;
}

QIcon AppIcon() {
    return QIcon(new AppIconEngine); // the icon owns its engine
}

} // namespace radixel
