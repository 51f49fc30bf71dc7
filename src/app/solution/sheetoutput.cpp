#include "app/solution/sheetoutput.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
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
#include <cmath>
#include <iterator>
#include <limits>

namespace radixel::sheetview {

namespace {

constexpr qreal kScreenDpi = 96;
constexpr qreal kPointsPerInch = 72;
const QString kDocumentTitle = QStringLiteral("Решение");
// Past this many pixels a side, pictures are more than viewers and editors take.
constexpr qreal kLargestPicture = 32767;
// Paper: the saved PDF's and the printer's margins; the smallest size of anything drawn; the
// page number's size and its distance from the text above it (in body lines).
constexpr qreal kPaperMarginMm = 15;
constexpr qreal kSmallestPoints = 9;
constexpr qreal kPageNumberPoints = 9;
constexpr qreal kPageNumberGap = 1;
// Between two sheets on one page, and between the pieces of a broken grid, in body lines.
constexpr qreal kSheetGap = 1.5;
constexpr qreal kPieceGap = 0.5;
// The width of an A4 page's text within those margins, at 96 dpi.
constexpr qreal kA4TextWidth = (210 - 2 * kPaperMarginMm) / 25.4 * kScreenDpi;
// Fewer characters than this in a suggested name: the longest number there shows by its ends.
constexpr qsizetype kLongestNumberInName = 32;
constexpr qsizetype kNumberEndInName = 14;

qreal PixelsOfPoints(qreal points, qreal dpi) {
    return points * dpi / kPointsPerInch;
}

// The layout's own margin on the left: the text of paper starts at the page's margin instead.
qreal LayoutInset(const QFont& body, qreal scale) {
    sheet::Block probe;
    probe.title = "0";
    const Layout layout = LayOut(sheet::Sheet{{probe}}, body, scale);
    return layout.texts.empty() ? 0 : layout.texts.front().box.left();
}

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
    if (!pages.Write()) {
        return {};
    }
    return bytes;
}

// A piece of a layout that goes onto a page whole: a line of prose, a title, a row of a grid
// (or the part of a row that fits the page's width). `originX` is the layout's x that lands on
// the page's left edge.
struct Slice {
    QRectF source;
    qreal originX = 0;
    bool title = false;
    bool firstOfPiece = false; // a piece of a broken grid begins: a little room above it
};

} // namespace

// Cuts a layout into slices that fit the page's width, in reading order.
struct PageWriter::Planner {
    Layout& layout;
    qreal width;
    qreal inset;
    // How far a line may run past the width: a line's box takes in its closing space.
    qreal slack;
    std::vector<Slice> slices;

    struct Row {
        qreal top = 0;
        qreal bottom = 0;
        QRectF extent; // of its texts and rules
        bool title = false;
    };

    void Run() {
        std::vector<qreal> blockTops;
        for (const PlacedText& text : layout.texts) {
            const auto block = static_cast<std::size_t>(std::max(text.block, 0));
            if (blockTops.size() <= block) {
                blockTops.resize(block + 1, std::numeric_limits<qreal>::infinity());
            }
            blockTops[block] = std::min(blockTops[block], text.box.top());
        }
        std::erase_if(blockTops, [](qreal top) { return std::isinf(top); });
        std::sort(blockTops.begin(), blockTops.end());
        const qreal end = ContentBottom();
        for (std::size_t index = 0; index < blockTops.size(); ++index) {
            const qreal bottom = index + 1 < blockTops.size() ? blockTops[index + 1] : end;
            PlanBlock(blockTops[index], bottom);
        }
    }

    qreal ContentBottom() const {
        qreal bottom = 0;
        for (const PlacedText& text : layout.texts) {
            bottom = std::max(bottom, text.box.bottom());
        }
        for (const QLineF& rule : layout.rules) {
            bottom = std::max({bottom, rule.y1(), rule.y2()});
        }
        for (const PlacedArrow& arrow : layout.arrows) {
            bottom = std::max(bottom, arrow.head.boundingRect().bottom());
        }
        return std::min(layout.size.height(), bottom + layout.scale);
    }

    static bool Within(qreal y, qreal top, qreal bottom) { return y >= top && y < bottom; }

    // The rows of the block from top to bottom, each cut where no text is cut in two.
    std::vector<Row> RowsOf(qreal top, qreal bottom) const {
        std::vector<qreal> cuts;
        for (const PlacedText& text : layout.texts) {
            if (Within(text.box.top(), top, bottom)) {
                cuts.push_back(text.box.top());
            }
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end(),
                               [](qreal a, qreal b) { return std::abs(a - b) < 0.01; }),
                   cuts.end());
        std::erase_if(cuts, [&](qreal cut) {
            return std::any_of(layout.texts.begin(), layout.texts.end(), [&](const auto& text) {
                return text.box.top() < cut - 0.01 && text.box.bottom() > cut + 0.01;
            });
        });
        std::vector<Row> rows;
        for (std::size_t index = 0; index < cuts.size(); ++index) {
            Row row;
            row.top = index == 0 ? top : cuts[index];
            row.bottom = index + 1 < cuts.size() ? cuts[index + 1] : bottom;
            row.title = true;
            for (const PlacedText& text : layout.texts) {
                if (Within(text.box.center().y(), row.top, row.bottom)) {
                    row.extent |= text.box;
                    row.title = row.title && text.kind == PlacedText::Kind::Title;
                }
            }
            for (const QLineF& rule : layout.rules) {
                if (Within(rule.center().y(), row.top, row.bottom)) {
                    row.extent |= QRectF(rule.p1(), rule.p2()).normalized();
                }
            }
            row.title = row.title && !row.extent.isNull();
            rows.push_back(row);
        }
        return rows;
    }

    // What the block draws between top and bottom, arrows included, across.
    QRectF BlockExtent(const std::vector<Row>& rows, qreal top, qreal bottom) const {
        QRectF extent;
        for (const Row& row : rows) {
            extent |= row.extent;
        }
        for (const PlacedArrow& arrow : layout.arrows) {
            const QRectF box = arrow.head.boundingRect() | arrow.path.boundingRect();
            if (box.bottom() > top && box.top() < bottom) {
                extent |= box;
            }
        }
        return extent;
    }

    void PlanBlock(qreal top, qreal bottom) {
        const std::vector<Row> rows = RowsOf(top, bottom);
        const QRectF extent = BlockExtent(rows, top, bottom);
        // Every block's text starts at the page's margin; what the layout draws in its own
        // margin beside a grid (an arrow left of a column) stands in the page's, as on screen.
        const qreal outside = std::clamp(extent.left(), qreal(0), inset);
        if (extent.right() - inset <= width + slack) {
            for (const Row& row : rows) {
                Add(row, inset,
                    QRectF(outside, row.top, inset + width - outside, row.bottom - row.top), false);
            }
            return;
        }
        // Too wide: runs of rows that fit, each from the margin; a row too wide alone is
        // broken across.
        const std::size_t firstSlice = slices.size();
        std::size_t first = 0;
        while (first < rows.size()) {
            QRectF strip = rows[first].extent;
            std::size_t last = first + 1;
            while (last < rows.size() && (strip | rows[last].extent).width() <= width + slack) {
                strip |= rows[last].extent;
                ++last;
            }
            if (strip.width() > width + slack) {
                BreakRow(rows[first]);
            } else {
                // No wider than the run's own texts and rules (a pen's width either side): a
                // rule of a row beyond it would stand out of nothing.
                const qreal pen = layout.scale;
                const qreal left = strip.left() - pen;
                const qreal across = std::min(width, strip.width() + 2 * pen);
                for (std::size_t index = first; index < last; ++index) {
                    const Row& row = rows[index];
                    Add(row, left, QRectF(left, row.top, across, row.bottom - row.top),
                        index == first);
                }
            }
            first = last;
        }
        DropBrokenArrows(top, bottom, firstSlice);
    }

    // An arrow of a broken grid that no one piece holds whole would show as stray strokes
    // on the pieces it crosses; the prose says the order of reading in words.
    void DropBrokenArrows(qreal top, qreal bottom, std::size_t firstSlice) {
        std::erase_if(layout.arrows, [&](const PlacedArrow& arrow) {
            const QRectF box = ArrowBox(arrow);
            if (box.bottom() <= top || box.top() >= bottom) {
                return false;
            }
            QRectF piece;
            for (std::size_t index = firstSlice; index < slices.size(); ++index) {
                piece = slices[index].firstOfPiece ? slices[index].source
                                                   : piece | slices[index].source;
                if (piece.contains(box)) {
                    return false;
                }
            }
            return true;
        });
    }

    static QRectF ArrowBox(const PlacedArrow& arrow) {
        return arrow.head.boundingRect() | arrow.path.boundingRect();
    }

    // Calls visit(run, glyph, left, right) for each character of a text, a surrogate pair as
    // one, with the x its advance starts and ends at in the text's own font.
    template <typename Visit> void ForEachGlyph(const PlacedText& text, Visit visit) const {
        for (const PlacedRun& run : text.runs) {
            const QFontMetricsF metrics(FontFor(layout, text, run.script));
            qreal x = run.origin.x();
            for (qsizetype at = 0; at < run.text.size(); ++at) {
                const bool pair = run.text[at].isHighSurrogate() && at + 1 < run.text.size();
                const QString glyph = run.text.mid(at, pair ? 2 : 1);
                at += pair ? 1 : 0;
                const qreal right = x + metrics.horizontalAdvance(glyph);
                visit(run, glyph, x, right);
                x = right;
            }
        }
    }

    // Where a row may be cut across: between its texts, after a space in a text, and, in a
    // text too wide for the page, between any two characters.
    struct Cut {
        qreal x;
        bool good; // between texts or after a space
    };

    std::vector<Cut> CutsOf(const Row& row) const {
        std::vector<Cut> cuts;
        for (const PlacedText& text : layout.texts) {
            if (!Within(text.box.center().y(), row.top, row.bottom)) {
                continue;
            }
            cuts.push_back({text.box.left(), true});
            cuts.push_back({text.box.right(), true});
            if (text.box.width() <= width) {
                continue;
            }
            ForEachGlyph(text, [&](const PlacedRun&, const QString& glyph, qreal, qreal right) {
                cuts.push_back({right, glyph == u" "});
            });
        }
        std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.x < b.x; });
        return cuts;
    }

    // The row in pieces no wider than the page, one under another, cut at the best place
    // within each width: between texts or at a space when one lies in its latter half.
    void BreakRow(const Row& row) {
        const std::vector<Cut> cuts = CutsOf(row);
        if (cuts.empty()) {
            return;
        }
        qreal from = cuts.front().x;
        const qreal end = cuts.back().x;
        std::vector<qreal> edges{from};
        while (from < end - 0.5) {
            qreal best = end;
            if (end - from > width) {
                qreal any = from;
                qreal good = from;
                for (const Cut& cut : cuts) {
                    if (cut.x > from && cut.x <= from + width) {
                        any = cut.x;
                        good = cut.good ? cut.x : good;
                    }
                }
                best = good > from + width / 2 ? good : any;
                if (best <= from) {
                    best = from + width; // a single glyph wider than the page
                }
            }
            Slice slice;
            slice.source = QRectF(from, row.top, best - from, row.bottom - row.top);
            slice.originX = from;
            slice.firstOfPiece = true;
            slices.push_back(slice);
            from = best;
            edges.push_back(best);
        }
        SplitWideTexts(row, edges);
    }

    // A text that pieces of its row share is split where they meet, so that each piece draws
    // only its own characters: a clipped text would still be in the file whole, read twice.
    void SplitWideTexts(const Row& row, const std::vector<qreal>& edges) {
        std::vector<PlacedText> parts;
        std::erase_if(layout.texts, [&](const PlacedText& text) {
            if (!Within(text.box.center().y(), row.top, row.bottom) || text.box.width() <= width) {
                return false;
            }
            std::vector<PlacedText> pieces(edges.size());
            std::vector<qreal> rights(edges.size());
            for (PlacedText& piece : pieces) {
                piece = text;
                piece.runs.clear();
            }
            ForEachGlyph(
                text, [&](const PlacedRun& run, const QString& glyph, qreal x, qreal right) {
                    const auto after = std::upper_bound(edges.begin(), edges.end(), x + 0.01);
                    const auto index = static_cast<std::size_t>(
                        std::max<std::ptrdiff_t>(after - edges.begin() - 1, 0));
                    std::vector<PlacedRun>& runs = pieces[index].runs;
                    if (runs.empty() || runs.back().script != run.script ||
                        std::abs(rights[index] - x) > 0.01) {
                        runs.push_back({QPointF(x, run.origin.y()), QString(), run.script});
                    }
                    runs.back().text += glyph;
                    rights[index] = right;
                });
            for (std::size_t index = 0; index < pieces.size(); ++index) {
                PlacedText& piece = pieces[index];
                if (piece.runs.empty()) {
                    continue;
                }
                const qreal left = piece.runs.front().origin.x();
                piece.box = QRectF(left, text.box.top(), rights[index] - left, text.box.height());
                parts.push_back(std::move(piece));
            }
            return true;
        });
        std::move(parts.begin(), parts.end(), std::back_inserter(layout.texts));
    }

    void Add(const Row& row, qreal origin, const QRectF& source, bool firstOfPiece) {
        Slice slice;
        slice.source = source;
        slice.originX = origin;
        slice.title = row.title;
        slice.firstOfPiece = firstOfPiece;
        slices.push_back(slice);
    }
};

PageWriter::PageWriter(QPagedPaintDevice& device) : device_(device) {
    const qreal margin = kPaperMarginMm;
    device_.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    const qreal dpi = device_.logicalDpiY();
    scale_ = dpi / kScreenDpi;
    inset_ = LayoutInset(SheetBodyFont(), scale_);
    const QRectF printable = device_.pageLayout().paintRectPixels(qRound(dpi));
    QFont numberFont = SheetBodyFont();
    numberFont.setPixelSize(qRound(PixelsOfPoints(kPageNumberPoints, dpi)));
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
    const qreal smallest = PixelsOfPoints(kSmallestPoints, scale_ * kScreenDpi);
    layouts_.push_back(
        LayOut(sheet, SheetBodyFont(), scale_, body_.width() + 2 * inset_, smallest));
    Layout& layout = layouts_.back();
    const qreal slack = QFontMetricsF(layout.body).horizontalAdvance(u' ') + 1;
    Planner planner{layout, body_.width(), inset_, slack, {}};
    planner.Run();
    const qreal line = QFontMetricsF(layout.body).height();
    if (ownPage || pages_ == 0) {
        cursor_ = body_.height(); // a new page before the first slice
    } else if (cursor_ > 0) {
        cursor_ += line * kSheetGap;
    }
    const std::vector<Slice>& slices = planner.slices;
    for (std::size_t index = 0; index < slices.size(); ++index) {
        const Slice& slice = slices[index];
        const qreal gap = slice.firstOfPiece && cursor_ > 0 ? line * kPieceGap : 0;
        qreal needed = gap + slice.source.height();
        // A title goes to the next page with the first line of what it names.
        if (slice.title && index + 1 < slices.size()) {
            needed += slices[index + 1].source.height();
        }
        qreal top = cursor_ + gap;
        if (cursor_ + needed > body_.height() && (cursor_ > 0 || pages_ == 0)) {
            ++pages_;
            top = 0;
        }
        const QRectF target(body_.left() + slice.source.left() - slice.originX, body_.top() + top,
                            slice.source.width(), slice.source.height());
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
        if (page > 0 && !device_.newPage()) {
            return false;
        }
        for (; piece != pieces_.end() && piece->page == page; ++piece) {
            painter.save();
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

QString SuggestedName(const Explanation& explanation) {
    QString number = QString::fromStdU16String(explanation.number);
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
    return LayOut(sheet, body, scale, kA4TextWidth * scale + 2 * LayoutInset(body, scale));
}

std::optional<QString> SaveFile(const sheet::Sheet& sheet, const Layout& picture,
                                const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (suffix == u"png") {
        bytes = PngBytes(picture);
        if (bytes.isEmpty()) {
            return QStringLiteral("Решение слишком велико для рисунка PNG; сохраните его в "
                                  "файл SVG или PDF.");
        }
    } else if (suffix == u"svg") {
#ifdef RADIXEL_HAS_SVG
        bytes = SvgBytes(picture);
#else
        return QStringLiteral("Эта сборка программы не сохраняет SVG; сохраните решение в "
                              "файл PNG или PDF.");
#endif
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
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return QStringLiteral("Не удалось сохранить решение в файл «%1»: %2.")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return std::nullopt;
}

} // namespace radixel::sheetview
