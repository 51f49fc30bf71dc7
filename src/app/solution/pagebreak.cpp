#include "app/solution/pagebreak.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace radixel::sheetview {

namespace {

// Cuts a layout into slices that fit the page's width, in reading order.
struct Planner {
    Layout& layout;
    qreal width;
    qreal inset;
    // How far a line may run past the width: a line's box takes in its closing space.
    qreal slack;
    std::vector<PageSlice> slices;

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
            PageSlice slice;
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
        PageSlice slice;
        slice.source = source;
        slice.originX = origin;
        slice.title = row.title;
        slice.firstOfPiece = firstOfPiece;
        slices.push_back(slice);
    }
};

} // namespace

std::vector<PageSlice> PageSlices(Layout& layout, qreal width, qreal inset, qreal slack) {
    Planner planner{layout, width, inset, slack, {}};
    planner.Run();
    return std::move(planner.slices);
}

} // namespace radixel::sheetview
