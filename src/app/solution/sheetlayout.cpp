#include "app/solution/sheetlayout.h"

#include "app/solution/sheetarrows.h"
#include "app/solution/sheetfonts.h"
#include "solution/sheet/sheetgrid.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <utility>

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
// The arrows' lanes around a grid, each this far from the next.
constexpr qreal kArrowLane = 6;
// Scripts are set smaller and raised or lowered by a share of the body's ascent.
constexpr qreal kScriptSize = 0.7;
constexpr qreal kSuperRise = 0.45;
constexpr qreal kSubDrop = 0.2;

QFont Scaled(QFont font, qreal scale, qreal share = 1) {
    const int pixels = PixelSizeOf(font);
    font.setPixelSize(std::max(1, qRound(pixels * scale * share)));
    return font;
}

// The vertical extent of a line of runs around its baseline, and where each script sits.
struct LineMetrics {
    qreal above = 0;
    qreal below = 0;
    qreal superRise = 0;
    qreal subDrop = 0;
};

// The runs of a line cut at the given UTF-16 offsets of their joined text.
std::vector<sheet::Runs> CutRuns(const sheet::Runs& runs, const std::vector<qsizetype>& cuts) {
    std::vector<sheet::Runs> pieces(cuts.size() + 1);
    qsizetype offset = 0;
    std::size_t piece = 0;
    for (const sheet::Run& run : runs) {
        const QString text = QString::fromStdString(run.text);
        qsizetype from = 0;
        while (from < text.size()) {
            const qsizetype end = piece < cuts.size() ? cuts[piece] : offset + text.size();
            const qsizetype take = std::min(text.size() - from, end - (offset + from));
            if (take > 0) {
                pieces[piece].push_back({text.mid(from, take).toStdString(), run.script});
                from += take;
            }
            if (piece < cuts.size() && offset + from >= cuts[piece]) {
                ++piece;
            }
        }
        offset += text.size();
    }
    std::erase_if(pieces, [](const sheet::Runs& cut) { return cut.empty(); });
    return pieces;
}

// A font of a concrete family at its pixel size, as the font database matched it: a picture or
// a file then names the family that was measured.
QFont Concrete(QFont font) {
    font.setFamily(QFontInfo(font).family());
    return font;
}

class Placer {
public:
    Placer(const SheetFonts& fonts, qreal scale, qreal lineWidth, qreal smallestScript)
        : scale_(scale), lineWidth_(lineWidth) {
        layout_.scale = scale;
        layout_.body = Concrete(Scaled(fonts.figures, scale));
        layout_.script = Concrete(Scaled(fonts.figures, scale, kScriptSize));
        layout_.prose = Concrete(Scaled(fonts.prose, scale));
        layout_.proseScript = Concrete(Scaled(fonts.prose, scale, kScriptSize));
        for (QFont* script : {&layout_.script, &layout_.proseScript}) {
            if (script->pixelSize() < smallestScript) {
                script->setPixelSize(static_cast<int>(std::ceil(smallestScript)));
            }
        }
        // One line height for both faces, so that rows and lines keep one rhythm.
        for (const auto& [body, script] : {std::pair(layout_.body, layout_.script),
                                           std::pair(layout_.prose, layout_.proseScript)}) {
            const QFontMetricsF bodyMetrics(body);
            const QFontMetricsF scriptMetrics(script);
            line_.superRise = std::max(line_.superRise, bodyMetrics.ascent() * kSuperRise);
            line_.subDrop = std::max(line_.subDrop, bodyMetrics.ascent() * kSubDrop);
        }
        for (const auto& [body, script] : {std::pair(layout_.body, layout_.script),
                                           std::pair(layout_.prose, layout_.proseScript)}) {
            const QFontMetricsF bodyMetrics(body);
            const QFontMetricsF scriptMetrics(script);
            line_.above = std::max(
                {line_.above, bodyMetrics.ascent(), line_.superRise + scriptMetrics.ascent()});
            line_.below = std::max(
                {line_.below, bodyMetrics.descent(), line_.subDrop + scriptMetrics.descent()});
        }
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

    // How a text is set: in which face, bold or not.
    struct Setting {
        bool prose = false;
        bool bold = false;
    };

    QFont FontOf(Script script, Setting setting) const {
        PlacedText text;
        text.prose = setting.prose;
        text.bold = setting.bold;
        return FontFor(layout_, text, script);
    }

    qreal Width(const sheet::Runs& runs, Setting setting) const {
        qreal width = 0;
        for (const sheet::Run& run : runs) {
            width += QFontMetricsF(FontOf(run.script, setting))
                         .horizontalAdvance(QString::fromStdString(run.text));
        }
        return width;
    }

    // The runs from x along the baseline of a line whose top is at y.
    PlacedText Place(const sheet::Runs& runs, qreal x, qreal top, Setting setting) const {
        PlacedText placed;
        placed.bold = setting.bold;
        placed.prose = setting.prose;
        const bool bold = setting.bold;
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
            pen += QFontMetricsF(FontOf(run.script, {placed.prose, bold})).horizontalAdvance(text);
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
        // Within the margins on both sides; a pixel spare for rounding the size up.
        const qreal width = lineWidth_ - left - Px(kMargin) - 1;
        if (!block.title.empty()) {
            const Setting heading{true, true};
            const std::vector<sheet::Runs> pieces =
                Wrapped({{block.title, Script::Normal}}, width, heading);
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                PlacedText title = Place(pieces[i], left, y, heading);
                title.kind = PlacedText::Kind::Title;
                title.block = index;
                Add(std::move(title));
                y += LineHeight() + Px(i + 1 < pieces.size() ? kLineGap : kTitleGap);
            }
        }
        y = PlaceGrid(index, block, left, y);
        const Setting prose{true, false};
        for (const sheet::Runs& runs : block.lines) {
            for (const sheet::Runs& piece : Wrapped(runs, width, prose)) {
                PlacedText line = Place(piece, left, y, prose);
                line.block = index;
                Add(std::move(line));
                y += LineHeight() + Px(kLineGap);
            }
        }
        return y;
    }

    // A line of prose broken as Qt's text layout breaks it, after spaces into lines no wider
    // than `width` (0 or less: not broken), a word wider than the width, such as the digits of
    // a huge number, where it reaches the width.
    std::vector<sheet::Runs> Wrapped(const sheet::Runs& runs, qreal width, Setting setting) const {
        if (width <= 0 || Width(runs, setting) <= width) {
            return {runs};
        }
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const sheet::Run& run : runs) {
            const QString piece = QString::fromStdString(run.text);
            QTextCharFormat format;
            format.setFont(FontOf(run.script, setting));
            formats.push_back(
                {static_cast<int>(text.size()), static_cast<int>(piece.size()), format});
            text += piece;
        }
        QTextLayout layout(text, FontOf(Script::Normal, setting));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setFormats(formats);
        std::vector<qsizetype> cuts;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (line.textStart() > 0) {
                cuts.push_back(line.textStart());
            }
        }
        layout.endLayout();
        // The space a line is broken after is not drawn: the line ends at its last word.
        std::vector<sheet::Runs> pieces = CutRuns(runs, cuts);
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            sheet::Runs& piece = pieces[i];
            while (!piece.empty() && piece.back().text.ends_with(' ')) {
                piece.back().text.pop_back();
                if (piece.back().text.empty()) {
                    piece.pop_back();
                }
            }
        }
        std::erase_if(pieces, [](const sheet::Runs& piece) { return piece.empty(); });
        return pieces;
    }

    qreal PlaceGrid(int index, const sheet::Block& block, qreal left, qreal top) {
        const sheet::Grid grid =
            sheet::LayOutGrid(block,
                              [&](const sheet::Cell& cell) {
                                  return Width(cell.runs, {false, cell.tone == Tone::Answer});
                              },
                              {Px(kCellPaddingX), 0, 0});
        if (grid.Empty()) {
            return top;
        }
        // A second lane left of the grid and on moves the grid right. A grid with nothing drawn
        // around it (the answer) has its texts in line with the prose.
        const qreal lane = Px(kArrowLane);
        left += lane * std::max(grid.leftLanes - 1, 0);
        if (grid.rules.empty() && grid.arrows.empty()) {
            left -= Px(kCellPaddingX);
        }
        const qreal rowHeight = LineHeight() + 2 * Px(kCellPaddingY);
        const auto rowY = [&](int row) { return top + row * rowHeight; };
        const auto columnX = [&](int edge) {
            return left + grid.edges[static_cast<std::size_t>(edge)];
        };
        std::vector<QRectF> boxes;
        for (const sheet::GridCell& placed : grid.cells) {
            const sheet::Cell& cell = block.cells[placed.index];
            PlacedText text =
                Place(cell.runs, left + placed.textLeft, rowY(cell.row) + Px(kCellPaddingY),
                      {false, cell.tone == Tone::Answer});
            text.kind = PlacedText::Kind::Cell;
            text.block = index;
            text.row = cell.row;
            text.column = cell.column;
            text.tone = cell.tone;
            // An arrow keeps clear of a marked cell's frame as of its text.
            if (cell.marked) {
                layout_.marks.push_back(text.box.adjusted(-Px(kCellPaddingX) / 2,
                                                          -Px(kCellPaddingY), Px(kCellPaddingX) / 2,
                                                          Px(kCellPaddingY)));
                boxes.push_back(layout_.marks.back());
            } else {
                boxes.push_back(text.box);
            }
            Add(std::move(text));
        }
        for (const sheet::Rule& rule : grid.rules) {
            if (rule.direction == sheet::Rule::Direction::Horizontal) {
                const qreal y = rowY(rule.at + 1);
                layout_.rules.emplace_back(columnX(rule.from), y, columnX(rule.to + 1), y);
            } else {
                const qreal x = columnX(rule.at);
                layout_.rules.emplace_back(x, rowY(rule.from), x, rowY(rule.to + 1));
            }
        }
        // The text at a place of the grid; an empty place stands for the room of its column.
        const auto boxAt = [&](int row, int column) {
            for (std::size_t i = 0; i < grid.cells.size(); ++i) {
                const sheet::GridCell& placed = grid.cells[i];
                if (placed.row == row && placed.first <= column && column <= placed.last) {
                    return boxes[i];
                }
            }
            return QRectF(
                QPointF(columnX(column) + Px(kCellPaddingX), rowY(row) + Px(kCellPaddingY)),
                QPointF(columnX(column + 1) - Px(kCellPaddingX),
                        rowY(row + 1) - Px(kCellPaddingY)));
        };
        const qreal bottom = rowY(grid.rows);
        const qreal gridRight = left + grid.width;
        for (const sheet::GridArrow& routed : grid.arrows) {
            const sheet::Arrow& arrow = routed.arrow;
            ArrowFrame frame;
            frame.from = boxAt(arrow.fromRow, arrow.fromColumn);
            frame.to = boxAt(arrow.toRow, arrow.toColumn);
            frame.leftLane = left - lane * (routed.leftLane + 1);
            frame.rightLane = gridRight + lane * (routed.rightLane + 1);
            frame.lowLane = bottom + lane * (routed.lowLane + 1);
            frame.gap = Px(kArrowGap);
            frame.head = Px(kArrowHead);
            layout_.arrows.push_back(RouteArrow(routed.route, frame));
        }
        right_ = std::max(right_, gridRight + lane * grid.rightLanes);
        return bottom + lane * grid.lowLanes + Px(kLineGap);
    }

    qreal scale_;
    qreal lineWidth_;
    LineMetrics line_;
    Layout layout_;
    qreal right_ = 0;
};

} // namespace

QFont FontFor(const Layout& layout, const PlacedText& text, Script script) {
    const bool normal = script == Script::Normal;
    QFont font = text.prose ? (normal ? layout.prose : layout.proseScript)
                            : (normal ? layout.body : layout.script);
    font.setBold(text.bold);
    return font;
}

Layout LayOut(const sheet::Sheet& sheet, const SheetFonts& fonts, qreal scale, qreal lineWidth,
              qreal smallestScript) {
    return Placer(fonts, scale, lineWidth, smallestScript).Run(sheet);
}

Layout LayOut(const sheet::Sheet& sheet, const QFont& figures, qreal scale, qreal lineWidth,
              qreal smallestScript) {
    return LayOut(sheet, SheetFonts{figures, ProseFont(PixelSizeOf(figures))}, scale, lineWidth,
                  smallestScript);
}

} // namespace radixel::sheetview
