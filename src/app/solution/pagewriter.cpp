/*
 * Places sheets on pages first and paints them later. The constructor takes the scale and the area
 * for text from the device, Add lays a sheet out, cuts it into slices and records where each
 * lands, and Write replays those records page by page. The cursor and the page count carry over
 * from one Add to the next, so sheets land in the order they are added.
 */
#include "app/solution/pagewriter.h"

#include "app/solution/pagebreak.h"
#include "app/solution/paper.h"
#include "app/solution/sheetfonts.h"
#include "app/solution/sheetpainter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace radixel::sheetview {

namespace {

constexpr qreal kPointsPerInch = 72;
// The smallest size of anything drawn; the page number's size and its distance from the text
// above it (in body lines).
constexpr qreal kSmallestPoints = 9;
constexpr qreal kPageNumberPoints = 9;
constexpr qreal kPageNumberGap = 1;
// Between two sheets on one page, and between the pieces of a broken grid, in body lines.
constexpr qreal kSheetGap = 1.5;
constexpr qreal kPieceGap = 0.5;

qreal PixelsOfPoints(qreal points, qreal dpi) {
    return points * dpi / kPointsPerInch;
}

} // namespace

PageWriter::PageWriter(QPagedPaintDevice& device) : device_(device) {
    const qreal margin = kPaperMarginMm;
    device_.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    const qreal dpi = device_.logicalDpiY();
    scale_ = dpi / kScreenDpi;
    inset_ = LayoutInset(SheetBodyFont(), scale_);
    const QRectF printable = device_.pageLayout().paintRectPixels(qRound(dpi));
    QFont numberFont = SheetBodyFont();
    numberFont.setPixelSize(qRound(PixelsOfPoints(kPageNumberPoints, dpi)));
    // The number's own line and a gap of one more such line above it.
    const qreal footer = QFontMetricsF(numberFont).height() * (1 + kPageNumberGap);
    printableHeight_ = printable.height();
    body_ = QRectF(0, 0, printable.width(), std::max(printableHeight_ - footer, qreal(1)));
}

PageWriter::~PageWriter() = default;

QRectF PageWriter::BodyArea() const {
    return body_;
}

int PageWriter::PageCount() const {
    return pages_;
}
void PageWriter::Add(const sheet::Sheet& sheet, bool ownPage) {
    // At 1200 dpi the scale is 12.5: scripts of 15 * 12.5 * 0.7, about 131 pixels, are raised to
    // the 150 that 9 points take.
    const qreal smallest = PixelsOfPoints(kSmallestPoints, scale_ * kScreenDpi);
    // The layout keeps its margin on both sides, so two insets are added to give the text the
    // width of the page's body.
    layouts_.push_back(
        LayOut(sheet, SheetBodyFont(), scale_, body_.width() + 2 * inset_, smallest));
    Layout& layout = layouts_.back();
    const qreal slack = QFontMetricsF(layout.body).horizontalAdvance(u' ') + 1;
    const std::vector<PageSlice> slices = PageSlices(layout, body_.width(), inset_, slack);
    const qreal line = QFontMetricsF(layout.body).height();
    if (ownPage || pages_ == 0) {
        cursor_ = body_.height(); // a new page before the first slice
    } else if (cursor_ > 0) {
        cursor_ += line * kSheetGap;
    }
    for (std::size_t index = 0; index < slices.size(); ++index) {
        const PageSlice& slice = slices[index];
        const qreal gap = slice.firstOfPiece && cursor_ > 0 ? line * kPieceGap : 0;
        qreal needed = gap + slice.source.height();
        // A title goes to the next page with the first line of what it names.
        if (slice.title && index + 1 < slices.size()) {
            // With a body of 1000 pixels filled to 960, a title of 20 and a line of 25 reach 1005,
            // so the title moves on although it would fit alone.
            needed += slices[index + 1].source.height();
        }
        qreal top = cursor_ + gap;
        // The cursor test keeps a slice too tall for a page from leaving an empty page before it.
        // The gap is dropped on a new page, as top restarts at 0.
        if (cursor_ + needed > body_.height() && (cursor_ > 0 || pages_ == 0)) {
            ++pages_;
            top = 0;
        }
        const QRectF target(body_.left() + slice.source.left() - slice.originX, body_.top() + top,
                            slice.source.width(), slice.source.height());
        // The sheet is kept as an index because layouts_ may move its elements as it grows.
        pieces_.push_back({pages_ - 1, layouts_.size() - 1, slice.source, target});
        cursor_ = top + target.height();
    }
}

bool PageWriter::Write(const QPalette& palette) {
    QPainter painter;
    if (!painter.begin(&device_)) {
        return false;
    }
    QFont numberFont = SheetBodyFont();
    numberFont.setPixelSize(qRound(PixelsOfPoints(kPageNumberPoints, scale_ * kScreenDpi)));
    auto piece = pieces_.begin();
    for (int page = 0; page < pages_; ++page) {
        // Painting begins on the first page, so a new one is asked for only from the second on.
        if (page > 0 && !device_.newPage()) {
            return false;
        }
        // Add records the pieces in page order, so one iterator serves the whole run.
        for (; piece != pieces_.end() && piece->page == page; ++piece) {
            painter.save();
            // Paint is given the whole layout: the clip, set in page coordinates before the shift,
            // lets only this slice show.
            painter.setClipRect(piece->target);
            painter.translate(piece->target.topLeft() - piece->source.topLeft());
            Paint(painter, layouts_[piece->sheet], palette);
            painter.restore();
        }
        painter.setFont(numberFont);
        painter.setPen(palette.color(QPalette::Text));
        const QRectF foot(body_.left(), body_.bottom(), body_.width(),
                          printableHeight_ - body_.bottom());
        painter.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages_));
    }
    return painter.end();
}

} // namespace radixel::sheetview
