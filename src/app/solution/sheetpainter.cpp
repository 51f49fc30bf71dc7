#include "app/solution/sheetpainter.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QStringList>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace radixel::sheetview {

namespace {

using sheet::Script;
using sheet::Tone;

// Lengths at scale 1, in pixels.
constexpr qreal kMargin = 12;
constexpr qreal kCellPaddingX = 6;
constexpr qreal kCellPaddingY = 2;
constexpr qreal kBlockGap = 18;
constexpr qreal kTitleGap = 6;
constexpr qreal kLineGap = 2;
constexpr qreal kArrowHead = 6;
constexpr qreal kArrowGap = 2;
// Scripts are set smaller and raised or lowered by a share of the body's ascent.
constexpr qreal kScriptSize = 0.7;
constexpr qreal kSuperRise = 0.45;
constexpr qreal kSubDrop = 0.2;
// WCAG's minimum for large text: below it a tone's colour gives way to the text colour.
constexpr qreal kMinimumContrast = 3.0;

QFont Scaled(QFont font, qreal scale, qreal share = 1) {
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    font.setPixelSize(std::max(1, qRound(pixels * scale * share)));
    return font;
}

QFont FontFor(const Layout& layout, Script script, bool bold) {
    QFont font = script == Script::Normal ? layout.body : layout.script;
    font.setBold(bold);
    return font;
}

// The vertical extent of a line of runs around its baseline, and where each script sits.
struct LineMetrics {
    qreal above = 0;
    qreal below = 0;
    qreal superRise = 0;
    qreal subDrop = 0;
};

class Placer {
public:
    Placer(const QFont& body, qreal scale, qreal lineWidth, qreal smallestScript)
        : scale_(scale), lineWidth_(lineWidth) {
        layout_.scale = scale;
        layout_.body = Scaled(body, scale);
        layout_.script = Scaled(body, scale, kScriptSize);
        if (layout_.script.pixelSize() < smallestScript) {
            layout_.script.setPixelSize(static_cast<int>(std::ceil(smallestScript)));
        }
        const QFontMetricsF bodyMetrics(layout_.body);
        const QFontMetricsF scriptMetrics(layout_.script);
        line_.superRise = bodyMetrics.ascent() * kSuperRise;
        line_.subDrop = bodyMetrics.ascent() * kSubDrop;
        line_.above = std::max(bodyMetrics.ascent(), line_.superRise + scriptMetrics.ascent());
        line_.below = std::max(bodyMetrics.descent(), line_.subDrop + scriptMetrics.descent());
    }

    Layout Run(const sheet::Sheet& sheet) {
        qreal y = Px(kMargin);
        for (std::size_t index = 0; index < sheet.blocks.size(); ++index) {
            if (index > 0) {
                y += Px(kBlockGap);
            }
            y = PlaceBlock(static_cast<int>(index), sheet.blocks[index], y);
        }
        layout_.size = QSizeF(std::ceil(right_ + Px(kMargin)), std::ceil(y + Px(kMargin)));
        return std::move(layout_);
    }

private:
    qreal Px(qreal length) const { return length * scale_; }
    qreal LineHeight() const { return line_.above + line_.below; }

    QFont FontOf(Script script, bool bold) const { return FontFor(layout_, script, bold); }

    qreal Width(const sheet::Runs& runs, bool bold) const {
        qreal width = 0;
        for (const sheet::Run& run : runs) {
            width += QFontMetricsF(FontOf(run.script, bold))
                         .horizontalAdvance(QString::fromStdString(run.text));
        }
        return width;
    }

    // The runs from x along the baseline of a line whose top is at y.
    PlacedText Place(const sheet::Runs& runs, qreal x, qreal top, bool bold) const {
        PlacedText placed;
        placed.bold = bold;
        const qreal baseline = top + line_.above;
        qreal pen = x;
        for (const sheet::Run& run : runs) {
            const QString text = QString::fromStdString(run.text);
            qreal shift = 0;
            if (run.script == Script::Super) {
                shift = -line_.superRise;
            } else if (run.script == Script::Sub) {
                shift = line_.subDrop;
            }
            placed.runs.push_back({QPointF(pen, baseline + shift), text, run.script});
            pen += QFontMetricsF(FontOf(run.script, bold)).horizontalAdvance(text);
        }
        placed.box = QRectF(x, top, pen - x, LineHeight());
        return placed;
    }

    void Add(PlacedText placed) {
        if (placed.box.width() <= 0) {
            return; // an empty text has nothing to draw or to collide
        }
        right_ = std::max(right_, placed.box.right());
        layout_.texts.push_back(std::move(placed));
    }

    qreal PlaceBlock(int index, const sheet::Block& block, qreal y) {
        const qreal left = Px(kMargin);
        if (!block.title.empty()) {
            PlacedText title = Place({{block.title, Script::Normal}}, left, y, true);
            title.kind = PlacedText::Kind::Title;
            title.block = index;
            Add(std::move(title));
            y += LineHeight() + Px(kTitleGap);
        }
        y = PlaceGrid(index, block, left, y);
        for (const sheet::Runs& runs : block.lines) {
            // Within the margins on both sides; a pixel spare for rounding the size up.
            for (const sheet::Runs& piece : Wrapped(runs, lineWidth_ - left - Px(kMargin) - 1)) {
                PlacedText line = Place(piece, left, y, false);
                line.block = index;
                Add(std::move(line));
                y += LineHeight() + Px(kLineGap);
            }
        }
        return y;
    }

    // A line of prose broken after its spaces into lines no wider than `width` (0 or less:
    // not broken). A word wider than the width, such as the digits of a huge number, is
    // broken where it reaches the width.
    std::vector<sheet::Runs> Wrapped(const sheet::Runs& runs, qreal width) const {
        if (width <= 0 || Width(runs, false) <= width) {
            return {runs};
        }
        std::vector<sheet::Runs> lines(1);
        qreal used = 0;
        const auto append = [&](const QString& piece, Script script, qreal advance) {
            sheet::Runs& line = lines.back();
            if (!line.empty() && line.back().script == script) {
                line.back().text += piece.toStdString();
            } else {
                line.push_back({piece.toStdString(), script});
            }
            used += advance;
        };
        for (const sheet::Run& run : runs) {
            const QFontMetricsF metrics(FontOf(run.script, false));
            const QString text = QString::fromStdString(run.text);
            qsizetype start = 0;
            while (start < text.size()) {
                qsizetype end = text.indexOf(u' ', start);
                end = end < 0 ? text.size() : end + 1;
                const QStringView word = QStringView(text).mid(start, end - start);
                start = end;
                if (used > 0 &&
                    used + metrics.horizontalAdvance(word.trimmed().toString()) > width) {
                    lines.emplace_back();
                    used = 0;
                }
                // The piece of the word that fits what is left of the line, until the rest
                // does (its closing space may stick out).
                for (qsizetype from = 0; from < word.size();) {
                    const QStringView rest = word.mid(from);
                    const qsizetype fits = FittingLength(rest, metrics, width - used);
                    if (fits >= rest.trimmed().size()) {
                        append(rest.toString(), run.script,
                               metrics.horizontalAdvance(rest.toString()));
                        break;
                    }
                    append(rest.left(fits).toString(), run.script, 0);
                    lines.emplace_back();
                    used = 0;
                    from += fits;
                }
            }
        }
        return lines;
    }

    // A line of the same direction as a rule (they are upright or level), close beside it
    // over part of its length.
    static bool RunsAlong(const QLineF& line, const QLineF& rule, qreal gap) {
        const auto overlap = [](qreal a1, qreal a2, qreal b1, qreal b2) {
            return std::max(std::min(a1, a2), std::min(b1, b2)) <
                   std::min(std::max(a1, a2), std::max(b1, b2));
        };
        if (rule.dx() == 0 && std::abs(line.dx()) < 1) {
            return std::abs(line.x1() - rule.x1()) <= gap &&
                   overlap(line.y1(), line.y2(), rule.y1(), rule.y2());
        }
        if (rule.dy() == 0 && std::abs(line.dy()) < 1) {
            return std::abs(line.y1() - rule.y1()) <= gap &&
                   overlap(line.x1(), line.x2(), rule.x1(), rule.x2());
        }
        return false;
    }

    // How many characters from the start of the text fit the width: at least one, and never
    // half of a pair of surrogates. Measured a character at a time: the text may be the
    // digits of a huge number.
    static qsizetype FittingLength(QStringView text, const QFontMetricsF& metrics, qreal width) {
        qreal used = 0;
        qsizetype length = 0;
        while (length < text.size()) {
            const bool pair = text[length].isHighSurrogate() && length + 1 < text.size();
            used += pair ? metrics.horizontalAdvance(text.mid(length, 2).toString())
                         : metrics.horizontalAdvance(text[length]);
            if (used > width && length > 0) {
                break;
            }
            length += pair ? 2 : 1;
        }
        return length;
    }

    qreal PlaceGrid(int index, const sheet::Block& block, qreal left, qreal top) {
        int rows = std::max(block.rows, 0);
        int columns = std::max(block.columns, 0);
        for (const sheet::Cell& cell : block.cells) {
            rows = std::max(rows, cell.row + 1);
            columns = std::max(columns, cell.column + std::max(cell.columnSpan, 1));
        }
        if (rows == 0 || columns == 0) {
            return top;
        }
        const std::vector<qreal> columnX = ColumnEdges(block, columns, left);
        const qreal rowHeight = LineHeight() + 2 * Px(kCellPaddingY);
        const auto rowY = [&](int row) { return top + row * rowHeight; };
        const auto cellRect = [&](int row, int column, int span) {
            const int last = std::clamp(column + span, column + 1, columns);
            return QRectF(QPointF(columnX[column], rowY(row)),
                          QPointF(columnX[last], rowY(row + 1)));
        };

        const std::size_t firstCell = layout_.texts.size();
        for (const sheet::Cell& cell : block.cells) {
            if (cell.row < 0 || cell.column < 0) {
                continue;
            }
            const QRectF area = cellRect(cell.row, cell.column, std::max(cell.columnSpan, 1));
            const bool bold = cell.tone == Tone::Answer;
            const qreal width = Width(cell.runs, bold);
            qreal x = area.left() + Px(kCellPaddingX);
            if (cell.align == sheet::Align::Right) {
                x = area.right() - Px(kCellPaddingX) - width;
            } else if (cell.align == sheet::Align::Center) {
                x = area.center().x() - width / 2;
            }
            PlacedText placed = Place(cell.runs, x, area.top() + Px(kCellPaddingY), bold);
            placed.kind = PlacedText::Kind::Cell;
            placed.block = index;
            placed.row = cell.row;
            placed.column = cell.column;
            placed.tone = cell.tone;
            Add(std::move(placed));
        }
        for (const sheet::Rule& rule : block.rules) {
            PlaceRule(rule, columnX, rows, rowY);
        }
        for (const sheet::Arrow& arrow : block.arrows) {
            if (std::min({arrow.fromRow, arrow.fromColumn, arrow.toRow, arrow.toColumn}) < 0 ||
                std::max(arrow.fromRow, arrow.toRow) >= rows ||
                std::max(arrow.fromColumn, arrow.toColumn) >= columns) {
                continue;
            }
            PlaceArrow(cellRect(arrow.fromRow, arrow.fromColumn, 1),
                       cellRect(arrow.toRow, arrow.toColumn, 1),
                       // The margin beside the grid is room for an arrow too.
                       QRectF(QPointF(columnX.front() - Px(kMargin) / 2, top),
                              QPointF(columnX.back() + Px(kMargin) / 2, rowY(rows))),
                       firstCell);
        }
        right_ = std::max(right_, columnX.back());
        return rowY(rows) + Px(kLineGap);
    }

    // Each column as wide as its widest cell; a spanning cell too wide for its columns widens
    // the last of them.
    std::vector<qreal> ColumnEdges(const sheet::Block& block, int columns, qreal left) const {
        std::vector<qreal> widths(static_cast<std::size_t>(columns), 2 * Px(kCellPaddingX));
        const auto need = [&](const sheet::Cell& cell) {
            return Width(cell.runs, cell.tone == Tone::Answer) + 2 * Px(kCellPaddingX);
        };
        for (const sheet::Cell& cell : block.cells) {
            if (cell.column >= 0 && cell.columnSpan <= 1) {
                auto& width = widths[static_cast<std::size_t>(cell.column)];
                width = std::max(width, need(cell));
            }
        }
        for (const sheet::Cell& cell : block.cells) {
            if (cell.column < 0 || cell.columnSpan <= 1) {
                continue;
            }
            const auto first = widths.begin() + cell.column;
            const auto last = first + std::min(cell.columnSpan, columns - cell.column);
            const qreal spanned = std::accumulate(first, last, qreal(0));
            *(last - 1) += std::max(qreal(0), need(cell) - spanned);
        }
        std::vector<qreal> edges{left};
        for (const qreal width : widths) {
            edges.push_back(edges.back() + width);
        }
        return edges;
    }

    template <class RowY>
    void PlaceRule(const sheet::Rule& rule, const std::vector<qreal>& columnX, int rows,
                   const RowY& rowY) {
        const int columns = static_cast<int>(columnX.size()) - 1;
        const int from = std::max(rule.from, 0);
        if (rule.direction == sheet::Rule::Direction::Horizontal) {
            const int to = std::min(rule.to, columns - 1);
            if (rule.at < 0 || rule.at >= rows || from > to) {
                return;
            }
            const qreal y = rowY(rule.at + 1);
            layout_.rules.emplace_back(columnX[from], y, columnX[to + 1], y);
            return;
        }
        const int to = std::min(rule.to, rows - 1);
        if (rule.at < 0 || rule.at > columns || from > to) {
            return;
        }
        const qreal x = columnX[rule.at];
        layout_.rules.emplace_back(x, rowY(from), x, rowY(to + 1));
    }

    // From where the line between the centres leaves the first cell to where it enters the
    // second, so that it crosses neither's digits. Where it would cross the digits of cells
    // between them (remainders read back along a diagonal), it runs beside them instead: moved
    // across by half a row at a time, either way, while it stays on the grid.
    void PlaceArrow(const QRectF& from, const QRectF& to, const QRectF& grid,
                    std::size_t firstCell) {
        const QLineF centres(from.center(), to.center());
        if (centres.length() <= 0) {
            return;
        }
        const qreal start = ExitShare(centres, from);
        const qreal end = 1 - ExitShare(QLineF(centres.p2(), centres.p1()), to);
        if (end <= start) {
            return;
        }
        const QLineF direct(centres.pointAt(start), centres.pointAt(end));
        const QLineF across = direct.normalVector().unitVector();
        const QPointF step = (across.p2() - across.p1()) * (LineHeight() / 2);
        QLineF shaft = direct;
        for (const int shift : {0, 1, -1, 2, -2, 3, -3}) {
            const QLineF moved = direct.translated(step * shift);
            if (grid.contains(moved.p1()) && grid.contains(moved.p2()) &&
                !CrossesText(moved, firstCell)) {
                shaft = moved;
                break;
            }
        }
        const QLineF back(shaft.p2(), shaft.p1());
        QLineF wing = back;
        wing.setLength(Px(kArrowHead));
        QLineF left = wing;
        left.setAngle(back.angle() + 25);
        QLineF right = wing;
        right.setAngle(back.angle() - 25);
        layout_.arrows.push_back({shaft, QPolygonF({left.p2(), shaft.p2(), right.p2()})});
    }

    // Whether the line runs over the box of a text placed since `firstText`, or along a rule,
    // where it would not be seen.
    bool CrossesText(const QLineF& line, std::size_t firstText) const {
        const qreal gap = Px(kArrowGap);
        for (const QLineF& rule : layout_.rules) {
            if (RunsAlong(line, rule, 2 * gap)) {
                return true;
            }
        }
        for (std::size_t index = firstText; index < layout_.texts.size(); ++index) {
            const QRectF box = layout_.texts[index].box.adjusted(-gap, -gap, gap, gap);
            if (box.contains(line.p1()) || box.contains(line.p2())) {
                return true;
            }
            const QLineF edges[] = {{box.topLeft(), box.topRight()},
                                    {box.topRight(), box.bottomRight()},
                                    {box.bottomRight(), box.bottomLeft()},
                                    {box.bottomLeft(), box.topLeft()}};
            for (const QLineF& edge : edges) {
                if (line.intersects(edge, nullptr) == QLineF::BoundedIntersection) {
                    return true;
                }
            }
        }
        return false;
    }

    // The share of the line from its start (a rectangle's centre) to the rectangle's edge,
    // plus a small gap.
    qreal ExitShare(const QLineF& line, const QRectF& rect) const {
        const qreal dx = std::abs(line.dx());
        const qreal dy = std::abs(line.dy());
        qreal share = 1;
        if (dx > 0) {
            share = std::min(share, rect.width() / 2 / dx);
        }
        if (dy > 0) {
            share = std::min(share, rect.height() / 2 / dy);
        }
        return share + Px(kArrowGap) / line.length();
    }

    qreal scale_;
    qreal lineWidth_;
    LineMetrics line_;
    Layout layout_;
    qreal right_ = 0;
};

qreal Luminance(const QColor& colour) {
    const auto channel = [](qreal value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

qreal Contrast(const QColor& one, const QColor& other) {
    const qreal a = Luminance(one);
    const qreal b = Luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette::ColorRole RoleOf(Tone tone) {
    switch (tone) {
    case Tone::Read:
        return QPalette::Link;
    case Tone::Period:
        return QPalette::LinkVisited;
    case Tone::Muted:
        return QPalette::PlaceholderText;
    case Tone::Normal:
    case Tone::Answer:
        break;
    }
    return QPalette::Text;
}

} // namespace

Layout LayOut(const sheet::Sheet& sheet, const QFont& body, qreal scale, qreal lineWidth,
              qreal smallestScript) {
    return Placer(body, scale, lineWidth, smallestScript).Run(sheet);
}

QColor ToneColour(sheet::Tone tone, const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    const QColor chosen = palette.color(RoleOf(tone));
    if (Contrast(chosen, base) >= kMinimumContrast) {
        return chosen;
    }
    return palette.color(QPalette::Text);
}

void Paint(QPainter& painter, const Layout& layout, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(), layout.size), palette.color(QPalette::Base));

    const QColor ink = palette.color(QPalette::Text);
    painter.setPen(QPen(ink, layout.scale));
    for (const QLineF& rule : layout.rules) {
        painter.drawLine(rule);
    }
    const QColor arrowInk = ToneColour(Tone::Read, palette);
    painter.setPen(QPen(arrowInk, layout.scale));
    painter.setBrush(arrowInk);
    for (const PlacedArrow& arrow : layout.arrows) {
        painter.drawLine(arrow.shaft);
        painter.drawPolygon(arrow.head);
    }

    // A long sheet in a small window: only what shows is drawn.
    const QRectF shown = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    for (const PlacedText& text : layout.texts) {
        if (!shown.isEmpty() && !shown.intersects(text.box)) {
            continue;
        }
        painter.setPen(ToneColour(text.tone, palette));
        for (const PlacedRun& run : text.runs) {
            painter.setFont(FontFor(layout, run.script, text.bold));
            painter.drawText(run.origin, run.text);
        }
    }
    painter.restore();
}

bool HasEvenAdvances(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(u'0');
    const QString probe = QStringLiteral("iW1 :=,(mM");
    return width > 0 && std::all_of(probe.begin(), probe.end(), [&](QChar glyph) {
               return std::abs(metrics.horizontalAdvance(glyph) - width) < 0.01;
           });
}

QFont SheetBodyFont() {
    constexpr int kBodyPixels = 15;
    return MonospaceFont(kBodyPixels);
}

QFont MonospaceFont(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    if (HasEvenAdvances(font)) {
        return font;
    }
    const QStringList families = {
        QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
        QStringLiteral("Liberation Mono"),  QStringLiteral("Consolas"),
        QStringLiteral("Courier New"),      QStringLiteral("monospace")};
    for (const QString& family : families) {
        QFont candidate(family);
        candidate.setPixelSize(pixelSize);
        candidate.setStyleHint(QFont::Monospace);
        if (HasEvenAdvances(candidate)) {
            return candidate;
        }
    }
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace radixel::sheetview
