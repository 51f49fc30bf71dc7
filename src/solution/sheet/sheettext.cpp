#include "solution/sheet/sheettext.h"

#include "solution/sheet/sheetgrid.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace radixel::sheet {

namespace {

constexpr std::string_view kIndent = "  ";

// ---- Characters -----------------------------------------------------------------------------

// The code points of UTF-8 text, each kept as its own bytes: a grid position holds one.
std::vector<std::string> CodePoints(std::string_view text) {
    std::vector<std::string> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        length = std::min(length, text.size() - i);
        points.emplace_back(text.substr(i, length));
        i += length;
    }
    return points;
}

constexpr std::array<std::string_view, 10> kSuperDigits = {"⁰", "¹", "²", "³", "⁴",
                                                           "⁵", "⁶", "⁷", "⁸", "⁹"};
constexpr std::array<std::string_view, 10> kSubDigits = {"₀", "₁", "₂", "₃", "₄",
                                                         "₅", "₆", "₇", "₈", "₉"};

// A superscript or subscript run in Unicode's raised and lowered digits and signs; a run with
// anything else falls back to "^" or "_" before the plain text.
std::string Scripted(const Run& run) {
    const bool super = run.script == Script::Super;
    std::string out;
    for (const std::string& point : CodePoints(run.text)) {
        if (point.size() == 1 && point[0] >= '0' && point[0] <= '9') {
            const auto digit = static_cast<std::size_t>(point[0] - '0');
            out += super ? kSuperDigits[digit] : kSubDigits[digit];
        } else if (point == "-" || point == "−") {
            out += super ? "⁻" : "₋";
        } else if (point == "+") {
            out += super ? "⁺" : "₊";
        } else {
            return (super ? "^" : "_") + run.text;
        }
    }
    return out;
}

// ---- The grid -------------------------------------------------------------------------------

// A canvas of code points, a line a row of text.
class Canvas {
public:
    Canvas(std::size_t lines, std::size_t width)
        : points_(lines, std::vector<std::string>(width, " ")) {}

    void Write(std::size_t line, std::size_t x, const std::vector<std::string>& points) {
        for (std::size_t i = 0; i < points.size() && x + i < points_[line].size(); ++i) {
            points_[line][x + i] = points[i];
        }
    }
    void Set(std::size_t line, std::size_t x, std::string_view point) {
        points_[line][x] = std::string(point);
    }

    // Each line with its trailing blanks cut, and never shorter than the indent, so that no
    // line of a sheet is empty.
    void AppendTo(std::string& out) const {
        for (const auto& line : points_) {
            std::size_t end = line.size();
            while (end > kIndent.size() && line[end - 1] == " ") {
                --end;
            }
            for (std::size_t i = 0; i < end; ++i) {
                out += line[i];
            }
            out += '\n';
        }
    }

private:
    std::vector<std::vector<std::string>> points_;
};

bool Covers(const Rule& rule, Rule::Direction direction, int at, int index) {
    return rule.direction == direction && rule.at == at && rule.from <= index && index <= rule.to;
}

// The box-drawing character where the rules meet at a slot of a rule line: a vertical rule
// going up or down from it, a horizontal rule reaching it from the left or the right.
std::string_view Junction(bool up, bool down, bool left, bool right) {
    if (up && down) {
        if (left && right) {
            return "┼";
        }
        return left ? "┤" : right ? "├" : "│";
    }
    if (up) {
        return left && right ? "┴" : left ? "┘" : right ? "└" : " ";
    }
    // A rule that ends where a vertical one only begins below it stays apart from it, as the
    // rule under one divisor and the bar of the next division do in the classroom.
    if (down) {
        return left && right ? "┬" : " ";
    }
    return left && right ? "─" : " ";
}

// A cell's text; a marked cell is boxed in brackets, the text's way of drawing a frame round it.
std::vector<std::string> CellText(const Cell& cell) {
    const std::string text = RunsText(cell.runs);
    return CodePoints(cell.marked ? "[" + text + "]" : text);
}

// A block's grid in character cells: the geometry is the solution's one (sheetgrid.h), with a
// character for each vertical rule and one between columns.
class GridText {
public:
    explicit GridText(const Block& block)
        : block_(block),
          grid_(LayOutGrid(
              block, [](const Cell& cell) { return static_cast<double>(CellText(cell).size()); },
              {0, 1, 1})) {
        std::size_t line = 0;
        for (int row = 0; row < grid_.rows; ++row) {
            lineOfRow_.push_back(line++);
            if (grid_.ruleUnder[static_cast<std::size_t>(row)]) {
                line++; // the rule line under the row
            }
        }
        lineCount_ = line;
        // The left margin widens for a second lane there and on.
        left_ = kIndent.size() + 2 * static_cast<std::size_t>(std::max(grid_.leftLanes - 1, 0));
        arrowX_ = X(grid_.width) + 1;
        width_ = arrowX_ + 2 * static_cast<std::size_t>(grid_.rightLanes);
    }

    void AppendTo(std::string& out) const {
        if (grid_.Empty()) {
            return;
        }
        Canvas canvas(lineCount_ + static_cast<std::size_t>(grid_.lowLanes), width_);
        DrawCells(canvas);
        DrawRules(canvas);
        DrawArrows(canvas);
        canvas.AppendTo(out);
    }

private:
    static std::size_t X(double gridX) { return kIndent.size() + static_cast<std::size_t>(gridX); }
    std::size_t ColumnX(int column) const {
        return X(grid_.lefts[static_cast<std::size_t>(column)]);
    }
    std::size_t ColumnWidth(int column) const {
        return static_cast<std::size_t>(grid_.widths[static_cast<std::size_t>(column)]);
    }
    std::size_t EdgeX(int edge) const { return X(grid_.edges[static_cast<std::size_t>(edge)]); }
    // An outer edge has a character only where a vertical rule runs along it.
    bool HasRoom(int edge) const {
        return (edge > 0 && edge < grid_.columns) ||
               std::any_of(grid_.rules.begin(), grid_.rules.end(), [&](const Rule& rule) {
                   return rule.direction == Rule::Direction::Vertical && rule.at == edge;
               });
    }

    void DrawCells(Canvas& canvas) const {
        for (const GridCell& placed : grid_.cells) {
            canvas.Write(lineOfRow_[static_cast<std::size_t>(placed.row)], X(placed.textLeft),
                         CellText(block_.cells[placed.index]));
        }
    }

    void DrawRules(Canvas& canvas) const {
        using Direction = Rule::Direction;
        const auto vertical = [&](int edge, int row) {
            return std::any_of(grid_.rules.begin(), grid_.rules.end(), [&](const Rule& rule) {
                return Covers(rule, Direction::Vertical, edge, row);
            });
        };
        const auto horizontal = [&](int row, int column) {
            return std::any_of(grid_.rules.begin(), grid_.rules.end(), [&](const Rule& rule) {
                return Covers(rule, Direction::Horizontal, row, column);
            });
        };
        for (int row = 0; row < grid_.rows; ++row) {
            const std::size_t line = lineOfRow_[static_cast<std::size_t>(row)];
            const bool ruleLine = grid_.ruleUnder[static_cast<std::size_t>(row)];
            for (int c = 0; c < grid_.columns; ++c) {
                if (ruleLine && horizontal(row, c)) {
                    for (std::size_t x = 0; x < ColumnWidth(c); ++x) {
                        canvas.Set(line + 1, ColumnX(c) + x, "─");
                    }
                }
            }
            for (int edge = 0; edge <= grid_.columns; ++edge) {
                if (!HasRoom(edge)) {
                    continue;
                }
                if (vertical(edge, row)) {
                    canvas.Set(line, EdgeX(edge), "│");
                }
                if (ruleLine) {
                    canvas.Set(line + 1, EdgeX(edge),
                               Junction(vertical(edge, row), vertical(edge, row + 1),
                                        edge > 0 && horizontal(row, edge - 1),
                                        edge < grid_.columns && horizontal(row, edge)));
                }
            }
        }
    }

    // Where the text at a place of the grid begins and ends (an empty place: its column).
    std::pair<std::size_t, std::size_t> TextAt(int row, int column) const {
        for (const GridCell& placed : grid_.cells) {
            if (placed.row == row && placed.first <= column && column <= placed.last) {
                const std::size_t left = X(placed.textLeft);
                return {left, left + static_cast<std::size_t>(placed.textWidth)};
            }
        }
        return {ColumnX(column), ColumnX(column) + ColumnWidth(column)};
    }
    std::size_t LeftLaneX(int lane) const { return left_ - 2 - 2 * static_cast<std::size_t>(lane); }
    std::size_t RightLaneX(int lane) const {
        return arrowX_ + 2 * static_cast<std::size_t>(lane) + 1;
    }
    std::size_t LineOf(int row) const { return lineOfRow_[static_cast<std::size_t>(row)]; }

    static void Level(Canvas& canvas, std::size_t line, std::size_t from, std::size_t to) {
        for (std::size_t x = from; x <= to; ++x) {
            canvas.Set(line, x, "─");
        }
    }
    static void Upright(Canvas& canvas, std::size_t x, std::size_t from, std::size_t to) {
        for (std::size_t line = std::min(from, to) + 1; line < std::max(from, to); ++line) {
            canvas.Set(line, x, "│");
        }
    }

    // An arrow runs in the margins, each in its own lanes (sheetgrid.h): a bracket beside the
    // rows it joins, or around the grid, under its last row; its head touches the text it
    // points at.
    void DrawArrows(Canvas& canvas) const {
        for (const GridArrow& routed : grid_.arrows) {
            const Arrow& arrow = routed.arrow;
            const std::size_t from = LineOf(arrow.fromRow);
            const std::size_t to = LineOf(arrow.toRow);
            const auto [fromLeft, fromRight] = TextAt(arrow.fromRow, arrow.fromColumn);
            const auto [toLeft, toRight] = TextAt(arrow.toRow, arrow.toColumn);
            const bool down = to > from;
            switch (routed.route) {
            case ArrowRoute::Left: {
                const std::size_t lane = LeftLaneX(routed.leftLane);
                Upright(canvas, lane, from, to);
                canvas.Set(from, lane, down ? "┌" : "└");
                Level(canvas, from, lane + 1, fromLeft - 1);
                canvas.Set(to, lane, down ? "└" : "┌");
                Level(canvas, to, lane + 1, toLeft - 1);
                canvas.Set(to, toLeft - 1, "→");
                break;
            }
            case ArrowRoute::Right: {
                const std::size_t lane = RightLaneX(routed.rightLane);
                Upright(canvas, lane, from, to);
                Level(canvas, from, fromRight + 1, lane - 1);
                canvas.Set(from, lane, down ? "┐" : "┘");
                Level(canvas, to, toRight + 1, lane - 1);
                canvas.Set(to, toRight + 1, "←");
                canvas.Set(to, lane, down ? "┘" : "┐");
                break;
            }
            case ArrowRoute::Around: {
                const std::size_t right = RightLaneX(routed.rightLane);
                const std::size_t left = LeftLaneX(routed.leftLane);
                const std::size_t low = lineCount_ + static_cast<std::size_t>(routed.lowLane);
                Level(canvas, from, fromRight + 1, right - 1);
                canvas.Set(from, right, "┐");
                Upright(canvas, right, from, low);
                canvas.Set(low, right, "┘");
                Level(canvas, low, left + 1, right - 1);
                canvas.Set(low, left, "└");
                Upright(canvas, left, to, low);
                canvas.Set(to, left, "┌");
                Level(canvas, to, left + 1, toLeft - 1);
                canvas.Set(to, toLeft - 1, "→");
                break;
            }
            }
        }
    }

    const Block& block_;
    Grid grid_;
    std::vector<std::size_t> lineOfRow_;
    std::size_t lineCount_ = 0;
    std::size_t left_ = kIndent.size(); // where the grid begins
    std::size_t arrowX_ = 0;
    std::size_t width_ = 0;
};

} // namespace

std::string RunsText(const Runs& runs) {
    std::string text;
    for (const Run& run : runs) {
        text += run.script == Script::Normal ? run.text : Scripted(run);
    }
    return text;
}

std::string RenderText(const Sheet& sheet) {
    std::string out;
    for (const Block& block : sheet.blocks) {
        if (!block.title.empty()) {
            out += block.title;
            out += '\n';
        }
        GridText(block).AppendTo(out);
        for (const Runs& line : block.lines) {
            out += kIndent;
            out += RunsText(line);
            out += '\n';
        }
    }
    return out;
}

} // namespace radixel::sheet
