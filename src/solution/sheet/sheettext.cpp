#include "solution/sheet/sheettext.h"

#include "solution/sheet/sheetgrid.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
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
        arrowX_ = X(grid_.width) + 1;
        width_ = arrowX_ + 2 * grid_.arrows.size();
    }

    void AppendTo(std::string& out) const {
        if (grid_.Empty()) {
            return;
        }
        Canvas canvas(lineCount_, width_);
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

    // An arrow is a bracket in its own lane of the right margin, from the row it leaves to the
    // row it points into.
    void DrawArrows(Canvas& canvas) const {
        for (std::size_t i = 0; i < grid_.arrows.size(); ++i) {
            const Arrow& arrow = grid_.arrows[i];
            if (arrow.fromRow == arrow.toRow) {
                continue;
            }
            const std::size_t x = arrowX_ + 2 * i;
            const std::size_t from = lineOfRow_[static_cast<std::size_t>(arrow.fromRow)];
            const std::size_t to = lineOfRow_[static_cast<std::size_t>(arrow.toRow)];
            const bool up = to < from;
            for (std::size_t line = std::min(from, to) + 1; line < std::max(from, to); ++line) {
                canvas.Set(line, x + 1, "│");
            }
            canvas.Set(from, x, "─");
            canvas.Set(from, x + 1, up ? "┘" : "┐");
            canvas.Set(to, x, "←");
            canvas.Set(to, x + 1, up ? "┐" : "┘");
        }
    }

    const Block& block_;
    Grid grid_;
    std::vector<std::size_t> lineOfRow_;
    std::size_t lineCount_ = 0;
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
