/*
 * Turns a laid-out sheet into a PNG, SVG or PDF file, chosen by the path's extension. SaveFile has
 * one helper build the whole file in memory and only then opens the target, so a failed build
 * leaves the disk untouched. PNG and SVG paint the caller's layout through Paint, while PDF hands
 * the sheet itself to PageWriter. PNG and PDF helpers report failure as an empty byte array, which
 * SaveFile turns into a message for the user.
 */
#include "app/solution/sheetoutput.h"

#include "app/printing/printing.h"
#include "app/solution/pagewriter.h"
#include "app/solution/paper.h"
#include "app/solution/sheetfonts.h"
#include "app/solution/sheetpainter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

namespace radixel::sheetview {

namespace {

const QString kDocumentTitle = QStringLiteral("Решение");
// Past this many pixels a side, pictures are more than viewers and editors take.
constexpr qreal kLargestPicture = 32767;
// The width of an A4 page's text within paper's margins, at 96 dpi.
constexpr qreal kA4TextWidth = (210 - 2 * kPaperMarginMm) / 25.4 * kScreenDpi;
// Fewer characters than this in a suggested name: the longest number there shows by its ends.
constexpr qsizetype kLongestNumberInName = 32;
// Two ends and the ellipsis make 2 * 14 + 1 = 29 characters; keep that sum within the limit above,
// or shortening would lengthen a name.
constexpr qsizetype kNumberEndInName = 14;

// Empty when Picture gives a null image, since saving one writes nothing.
QByteArray PngBytes(const Layout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Picture(layout, PaperPalette()).save(&buffer, "PNG");
    return bytes;
}

// The module's svg entry must not be null; SaveFile checks it before calling.
QByteArray SvgBytes(const printing::Module& module, const Layout& layout) {
    // The size is rounded to whole pixels, while the rectangle keeps the layout's fractions.
    const printing::SvgPicture picture{kDocumentTitle, layout.size.toSize(),
                                       QRectF(QPointF(), layout.size),
                                       qRound(kScreenDpi * layout.scale)};
    // The callback holds the layout by reference, so it may run only while this call lasts.
    return module.svg(picture,
                      [&layout](QPainter& painter) { Paint(painter, layout, PaperPalette()); });
}

QByteArray PdfBytes(const sheet::Sheet& sheet) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(kDocumentTitle);
    pdf.setCreator(QStringLiteral("Radixel"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    PageWriter pages(pdf);
    pages.Add(sheet);
    // Drops whatever was already written, so that half a document is never taken for a PDF.
    if (!pages.Write()) {
        return {};
    }
    return bytes;
}

} // namespace

bool WritesSvg() {
    const printing::Module* module = printing::Loaded();
    return module != nullptr && module->svg != nullptr;
}

QImage Picture(const Layout& layout, const QPalette& palette) {
    // Tested before the image is allocated; a side of exactly 32767 still passes.
    if (std::max(layout.size.width(), layout.size.height()) > kLargestPicture) {
        return {};
    }
    // At least one pixel a side: a size of zero would give a null image, which callers read as a
    // failure.
    QImage image(layout.size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image; // too large for memory
    }
    // New pixels are uninitialised, and Paint fills only the exact layout size: a width of 100.6
    // rounds to 101 pixels, the last only partly covered.
    image.fill(palette.color(QPalette::Base));
    // Dots per inch over 0.0254 metres: 96 dpi at scale 1 gives 3780.
    const int dotsPerMetre = qRound(kScreenDpi * layout.scale / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    Paint(painter, layout, palette);
    return image;
}

QString SuggestedName(const Explanation& explanation) {
    QString number = QString::fromStdU16String(explanation.number);
    // A number of 32 characters stays whole; one of 33 becomes 29.
    if (number.size() > kLongestNumberInName) {
        number = number.left(kNumberEndInName) + u'…' + number.right(kNumberEndInName);
    }
    return QStringLiteral("%1 из %2 в %3")
        .arg(number)
        .arg(int(explanation.oldBase))
        .arg(int(explanation.newBase));
}

Layout PictureLayout(const sheet::Sheet& sheet, qreal scale) {
    const QFont body = SheetBodyFont();
    // LayOut counts the margins in its width, so both insets are added to leave the full A4 text
    // width for the lines.
    return LayOut(sheet, body, scale, kA4TextWidth * scale + 2 * LayoutInset(body, scale));
}

std::optional<QString> SaveFile(const sheet::Sheet& sheet, const Layout& picture,
                                const QString& path) {
    // Lower case lets "A.PNG" pass; only the part after the last dot counts.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (suffix == u"png") {
        bytes = PngBytes(picture);
        if (bytes.isEmpty()) {
            return QStringLiteral("Решение слишком велико для рисунка PNG; сохраните его в "
                                  "файл SVG или PDF.");
        }
    } else if (suffix == u"svg") {
        const printing::Module* module = printing::Loaded();
        if (module == nullptr) {
            return printing::MissingMessage();
        }
        if (module->svg == nullptr) {
            return QStringLiteral("Эта сборка программы не сохраняет SVG; сохраните решение в "
                                  "файл PNG или PDF.");
        }
        bytes = SvgBytes(*module, picture);
    } else if (suffix == u"pdf") {
        bytes = PdfBytes(sheet);
        if (bytes.isEmpty()) {
            return QStringLiteral("Не удалось составить страницы PDF решения.");
        }
    } else {
        return QStringLiteral("Решение сохраняется в файл PNG, SVG или PDF; имя «%1» "
                              "не оканчивается ни на .png, ни на .svg, ни на .pdf.")
            .arg(QFileInfo(path).fileName());
    }
    // Written whole or not at all: an older file of the name survives a failed save.
    QSaveFile file(path);
    // Tried in order: commit is reached only after every byte was accepted, and without it
    // QSaveFile discards its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return QStringLiteral("Не удалось сохранить решение в файл «%1»: %2.")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return std::nullopt;
}

} // namespace radixel::sheetview
