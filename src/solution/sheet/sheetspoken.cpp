#include "solution/sheet/sheetspoken.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace radixel::sheet {

namespace {

using Place = std::pair<int, int>; // row, column

// Powers and bases in words: "16⁻¹" is 16 в степени −1, "26,5₁₀" 26,5 по основанию 10.
std::string Spoken(const Runs& runs) {
    std::string text;
    for (const Run& run : runs) {
        switch (run.script) {
        case Script::Normal:
            text += run.text;
            break;
        case Script::Super:
            text += " в степени " + run.text;
            break;
        case Script::Sub:
            text += " по основанию " + run.text;
            break;
        }
    }
    return text;
}

class GridReader {
public:
    explicit GridReader(const Block& block) : block_(block) {
        for (const Cell& cell : block.cells) {
            if (cell.row >= 0 && cell.column >= 0) {
                cells_.emplace(Place{cell.row, cell.column}, &cell);
                lastRow_ = std::max(lastRow_, cell.row);
            }
        }
    }

    void AppendTo(std::string& out) {
        if (cells_.empty()) {
            return;
        }
        FindDivisions();
        FindMultiplications();
        for (int row = 0; row <= lastRow_; ++row) {
            for (const auto& [top, words] : steps_) {
                if (top == row) {
                    out += words + "\n";
                }
            }
            std::string rest;
            for (const auto& [place, cell] : cells_) {
                if (place.first == row && !used_.contains(place)) {
                    const std::string text = CellWords(*cell);
                    if (!text.empty()) {
                        rest += (rest.empty() ? "" : " ") + text;
                    }
                }
            }
            if (!rest.empty()) {
                out += rest + "\n";
            }
        }
    }

private:
    const Cell* At(int row, int column) const {
        const auto found = cells_.find({row, column});
        return found == cells_.end() ? nullptr : found->second;
    }
    std::string TextAt(int row, int column) const {
        const Cell* cell = At(row, column);
        return cell == nullptr ? std::string() : CellWords(*cell);
    }
    // A marked cell (the step a wrong answer went wrong at) in brackets, as the text view
    // frames it.
    static std::string CellWords(const Cell& cell) {
        const std::string words = Spoken(cell.runs);
        return cell.marked ? "[" + words + "]" : words;
    }

    // A division written as a corner: the rule along the left of the divisor (and the quotient),
    // the dividend left of the divisor, the product under the dividend, the quotient under the
    // divisor, the remainder under the product.
    void FindDivisions() {
        for (const Rule& rule : block_.rules) {
            if (rule.direction != Rule::Direction::Vertical || rule.to < rule.from ||
                rule.to > rule.from + 1 || rule.at < 1) {
                continue;
            }
            const int row = rule.from;
            const int column = rule.at;
            const Place dividend{row, column - 1};
            const Place divisor{row, column};
            const Place product{row + 1, column - 1};
            const Place quotient{row + 1, column};
            const Place remainder{row + 2, column - 1};
            if (At(dividend.first, dividend.second) == nullptr ||
                At(divisor.first, divisor.second) == nullptr ||
                At(quotient.first, quotient.second) == nullptr ||
                At(remainder.first, remainder.second) == nullptr) {
                continue;
            }
            steps_.emplace_back(row, TextAt(row, column - 1) + " делим на " + TextAt(row, column) +
                                         ": частное " + TextAt(row + 1, column) + ", остаток " +
                                         TextAt(row + 2, column - 1));
            used_.insert({dividend, divisor, product, quotient, remainder});
        }
    }

    // A column of multiplications: the rule right of the integer parts down the whole column,
    // "× 2" over each product, the integer part left of the rule and the fraction right of it.
    void FindMultiplications() {
        const bool column =
            std::any_of(block_.rules.begin(), block_.rules.end(), [&](const Rule& r) {
                return r.direction == Rule::Direction::Vertical && r.at == 1 && r.from == 0 &&
                       r.to >= 2;
            });
        const std::string start = TextAt(0, 0);
        if (!column || start.size() < 2 || At(0, 1) == nullptr) {
            return;
        }
        const std::string separator = start.substr(1); // "0" and the separator
        std::string factor = TextAt(1, 1);
        if (!factor.starts_with("× ")) {
            return;
        }
        std::string number = start + TextAt(0, 1);
        used_.insert({Place{0, 0}, Place{0, 1}});
        for (int row = 1; At(row, 1) != nullptr && At(row + 1, 0) != nullptr; row += 2) {
            factor = TextAt(row, 1).substr(std::string_view("× ").size());
            const std::string digit = TextAt(row + 1, 0);
            const std::string product = digit + separator + TextAt(row + 1, 1);
            steps_.emplace_back(row, number + " умножаем на " + factor + ", получаем " + product +
                                         ": цифра " + digit);
            used_.insert({Place{row, 1}, Place{row + 1, 0}, Place{row + 1, 1}});
            number = "0" + separator + TextAt(row + 1, 1);
        }
    }

    const Block& block_;
    std::map<Place, const Cell*> cells_; // in reading order: by row, then column
    int lastRow_ = -1;
    std::vector<std::pair<int, std::string>> steps_; // by the row they begin on
    std::set<Place> used_;
};

} // namespace

std::string SpokenText(const Sheet& sheet) {
    std::string out;
    for (const Block& block : sheet.blocks) {
        if (!block.title.empty()) {
            out += block.title + "\n";
        }
        GridReader(block).AppendTo(out);
        for (const Runs& line : block.lines) {
            out += Spoken(line) + "\n";
        }
    }
    return out;
}

} // namespace radixel::sheet
