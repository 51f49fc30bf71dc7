#include "solution/sheet/sheettext.h"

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

class GridText {
public:
    explicit GridText(const Block& block) : block_(block) {
        const auto columns = static_cast<std::size_t>(block.columns);
        widths_.assign(columns, 0);
        slots_.assign(columns + 1, 0);
        for (std::size_t c = 1; c < columns; ++c) {
            slots_[c] = 1;
        }
        for (const Rule& rule : block.rules) {
            if (rule.direction == Rule::Direction::Vertical && rule.at >= 0 &&
                static_cast<std::size_t>(rule.at) <= columns) {
                slots_[static_cast<std::size_t>(rule.at)] = 1;
            }
        }
        for (const Cell& cell : block.cells) {
            // A marked cell is boxed in brackets, the text's way of drawing a frame round it.
            texts_.push_back(
                CodePoints(cell.marked ? "[" + RunsText(cell.runs) + "]" : RunsText(cell.runs)));
        }
        MeasureColumns();
        PlaceLines();
    }

    void AppendTo(std::string& out) const {
        Canvas canvas(lineOfRow_.empty() ? 0 : lineCount_, width_);
        DrawCells(canvas);
        DrawRules(canvas);
        DrawArrows(canvas);
        canvas.AppendTo(out);
    }

private:
    void MeasureColumns() {
        for (std::size_t i = 0; i < block_.cells.size(); ++i) {
            const Cell& cell = block_.cells[i];
            if (cell.columnSpan == 1 && InGrid(cell)) {
                auto& width = widths_[static_cast<std::size_t>(cell.column)];
                width = std::max(width, texts_[i].size());
            }
        }
        // A spanning cell wider than its columns widens the last of them.
        for (std::size_t i = 0; i < block_.cells.size(); ++i) {
            const Cell& cell = block_.cells[i];
            if (cell.columnSpan > 1 && InGrid(cell)) {
                const std::size_t width = SpanWidth(cell);
                if (texts_[i].size() > width) {
                    widths_[LastColumn(cell)] += texts_[i].size() - width;
                }
            }
        }
        std::size_t x = kIndent.size();
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            slotX_.push_back(x);
            x += slots_[c];
            columnX_.push_back(x);
            x += widths_[c];
        }
        slotX_.push_back(x);
        x += slots_.back();
        arrowX_ = x + 1;
        width_ = arrowX_ + 2 * block_.arrows.size();
    }

    // Every row is a line of text; a row with a rule under it is followed by a rule line.
    void PlaceLines() {
        std::size_t line = 0;
        for (int row = 0; row < block_.rows; ++row) {
            lineOfRow_.push_back(line++);
            if (HasRuleUnder(row)) {
                line++;
            }
        }
        lineCount_ = line;
    }

    bool InGrid(const Cell& cell) const {
        return cell.row >= 0 && cell.row < block_.rows && cell.column >= 0 &&
               cell.column + cell.columnSpan <= block_.columns && cell.columnSpan >= 1;
    }
    std::size_t LastColumn(const Cell& cell) const {
        return static_cast<std::size_t>(cell.column + cell.columnSpan - 1);
    }
    std::size_t SpanWidth(const Cell& cell) const {
        const auto first = static_cast<std::size_t>(cell.column);
        const std::size_t last = LastColumn(cell);
        std::size_t width = 0;
        for (std::size_t c = first; c <= last; ++c) {
            width += widths_[c] + (c > first ? slots_[c] : 0);
        }
        return width;
    }
    bool HasRuleUnder(int row) const {
        return std::any_of(block_.rules.begin(), block_.rules.end(), [&](const Rule& rule) {
            return rule.direction == Rule::Direction::Horizontal && rule.at == row;
        });
    }

    void DrawCells(Canvas& canvas) const {
        for (std::size_t i = 0; i < block_.cells.size(); ++i) {
            const Cell& cell = block_.cells[i];
            if (!InGrid(cell)) {
                continue;
            }
            const std::size_t width = SpanWidth(cell);
            const std::size_t room = width - std::min(width, texts_[i].size());
            std::size_t x = columnX_[static_cast<std::size_t>(cell.column)];
            if (cell.align == Align::Right) {
                x += room;
            } else if (cell.align == Align::Center) {
                x += room / 2;
            }
            canvas.Write(lineOfRow_[static_cast<std::size_t>(cell.row)], x, texts_[i]);
        }
    }

    void DrawRules(Canvas& canvas) const {
        using Direction = Rule::Direction;
        const auto vertical = [&](std::size_t slot, int row) {
            return std::any_of(block_.rules.begin(), block_.rules.end(), [&](const Rule& rule) {
                return Covers(rule, Direction::Vertical, static_cast<int>(slot), row);
            });
        };
        const auto horizontal = [&](int row, int column) {
            return std::any_of(block_.rules.begin(), block_.rules.end(), [&](const Rule& rule) {
                return Covers(rule, Direction::Horizontal, row, column);
            });
        };
        for (int row = 0; row < block_.rows; ++row) {
            const std::size_t line = lineOfRow_[static_cast<std::size_t>(row)];
            const bool ruleLine = HasRuleUnder(row);
            for (std::size_t c = 0; c < widths_.size(); ++c) {
                if (ruleLine && horizontal(row, static_cast<int>(c))) {
                    for (std::size_t x = 0; x < widths_[c]; ++x) {
                        canvas.Set(line + 1, columnX_[c] + x, "─");
                    }
                }
            }
            for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
                if (slots_[slot] == 0) {
                    continue;
                }
                if (vertical(slot, row)) {
                    canvas.Set(line, slotX_[slot], "│");
                }
                if (ruleLine) {
                    const auto c = static_cast<int>(slot);
                    canvas.Set(line + 1, slotX_[slot],
                               Junction(vertical(slot, row), vertical(slot, row + 1),
                                        c > 0 && horizontal(row, c - 1), horizontal(row, c)));
                }
            }
        }
    }

    // An arrow is a bracket in its own lane of the right margin, from the row it leaves to the
    // row it points into.
    void DrawArrows(Canvas& canvas) const {
        for (std::size_t i = 0; i < block_.arrows.size(); ++i) {
            const Arrow& arrow = block_.arrows[i];
            if (arrow.fromRow < 0 || arrow.toRow < 0 || arrow.fromRow >= block_.rows ||
                arrow.toRow >= block_.rows || arrow.fromRow == arrow.toRow) {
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
    std::vector<std::vector<std::string>> texts_;
    std::vector<std::size_t> widths_;
    std::vector<std::size_t> slots_; // the rule slot left of each column, and right of the last
    std::vector<std::size_t> slotX_;
    std::vector<std::size_t> columnX_;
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
        if (block.rows > 0 && block.columns > 0) {
            GridText(block).AppendTo(out);
        }
        for (const Runs& line : block.lines) {
            out += kIndent;
            out += RunsText(line);
            out += '\n';
        }
    }
    return out;
}

} // namespace radixel::sheet
