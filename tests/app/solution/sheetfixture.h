#pragma once

// Sheets as the builder makes them, written out by hand: the ladder of divisions and the column
// of products for 25,375 from base 10 to base 2, the expanded form of 1A,8 in base 16, the bit
// groups of 101101,1 read as base 16.

#include "solution/sheet/sheet.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace radixel::fixture {

using namespace radixel::sheet;

inline Cell At(int row, int column, std::string text, Tone tone = Tone::Normal) {
    Cell cell;
    cell.row = row;
    cell.column = column;
    cell.runs = {{std::move(text), Script::Normal}};
    cell.tone = tone;
    return cell;
}

inline Runs Plain(std::string text) {
    return {{std::move(text), Script::Normal}};
}

// 25 : 2 written as a ladder: each quotient the next dividend, one row down and one column
// right, the remainders under the products, read back from the last.
inline Block Ladder() {
    Block block;
    block.title = "Целая часть: делим на 2";
    const int dividends[] = {25, 12, 6, 3, 1};
    constexpr int kSteps = 4;
    block.rows = kSteps + 2;
    block.columns = kSteps + 2;
    for (int step = 0; step <= kSteps; ++step) {
        block.cells.push_back(At(step, step, std::to_string(dividends[step])));
    }
    for (int step = 0; step < kSteps; ++step) {
        const int remainder = dividends[step] % 2;
        block.cells.push_back(At(step, step + 1, "2"));
        block.cells.push_back(At(step + 1, step, std::to_string(dividends[step] - remainder)));
        block.cells.push_back(At(step + 2, step, std::to_string(remainder), Tone::Read));
        block.rules.push_back({Rule::Direction::Vertical, step + 1, step, step});
        block.rules.push_back({Rule::Direction::Horizontal, step, step + 1, step + 1});
        block.rules.push_back({Rule::Direction::Horizontal, step + 1, step, step});
    }
    block.arrows.push_back({kSteps + 1, kSteps - 1, 2, 0});
    block.lines.push_back({{"25", Script::Normal},
                           {"10", Script::Sub},
                           {" = ", Script::Normal},
                           {"11001", Script::Normal},
                           {"2", Script::Sub}});
    return block;
}

// 0,375 · 2 as a column: the integer parts of the products on the left of the rule.
inline Block Column() {
    Block block;
    block.title = "Дробная часть: умножаем на 2";
    block.rows = 4;
    block.columns = 2;
    block.cells = {At(0, 1, "375"),
                   At(1, 0, "0", Tone::Read),
                   At(1, 1, "750"),
                   At(2, 0, "1", Tone::Read),
                   At(2, 1, "500"),
                   At(3, 0, "1", Tone::Read),
                   At(3, 1, "000", Tone::Muted)};
    block.rules = {{Rule::Direction::Vertical, 1, 0, 3}, {Rule::Direction::Horizontal, 0, 1, 1}};
    // The digits are read from the top down.
    block.arrows.push_back({1, 0, 3, 0});
    block.lines.push_back({{"0,375", Script::Normal},
                           {"10", Script::Sub},
                           {" = ", Script::Normal},
                           {"0,011", Script::Normal},
                           {"2", Script::Sub}});
    return block;
}

inline Block Answer(std::string answer, std::string base) {
    Block block;
    block.rows = 1;
    block.columns = 1;
    Cell cell = At(0, 0, "Ответ: " + answer, Tone::Answer);
    cell.runs.push_back({std::move(base), Script::Sub});
    cell.align = Align::Left;
    block.cells.push_back(std::move(cell));
    return block;
}

inline Sheet LadderAndColumn() {
    return {{Ladder(), Column(), Answer("11001,011", "2")}};
}

// 1A,8₁₆ = 1·16¹ + 10·16⁰ + 8·16⁻¹ = 26,5₁₀
inline Sheet ExpandedForm() {
    Block block;
    block.title = "Развёрнутая запись";
    block.lines.push_back({{"1A,8", Script::Normal},
                           {"16", Script::Sub},
                           {" = 1·16", Script::Normal},
                           {"1", Script::Super},
                           {" + 10·16", Script::Normal},
                           {"0", Script::Super},
                           {" + 8·16", Script::Normal},
                           {"−1", Script::Super},
                           {" = 26,5", Script::Normal},
                           {"10", Script::Sub}});
    return {{std::move(block), Answer("26,5", "10")}};
}

// 101101,1 in groups of four from the comma, each group one hexadecimal digit.
inline Sheet BitGroups() {
    Block block;
    block.title = "Группы по четыре цифры";
    block.rows = 2;
    block.columns = 3;
    block.cells = {At(0, 0, "0010"),          At(0, 1, "1101"),
                   At(0, 2, ",1000"),         At(1, 0, "2", Tone::Read),
                   At(1, 1, "D", Tone::Read), At(1, 2, ",8", Tone::Read)};
    for (Cell& cell : block.cells) {
        cell.align = Align::Center;
    }
    block.rules = {{Rule::Direction::Horizontal, 0, 0, 2}};
    return {{std::move(block), Answer("2D,8", "16")}};
}

// A sheet far larger than any window: many lines under a grid wider than the screen, which,
// unlike prose, is never broken. It has to scroll both ways.
inline Sheet Long(int lines) {
    Block block;
    block.rows = 1;
    block.columns = 80;
    for (int column = 0; column < block.columns; ++column) {
        block.cells.push_back(At(0, column, std::to_string(1000 + column)));
    }
    for (int line = 0; line < lines; ++line) {
        block.lines.push_back(Plain("Строка " + std::to_string(line)));
    }
    return {{std::move(block)}};
}

// One line of digits wider than any picture can be.
inline Sheet Wide(std::size_t digits) {
    Block block;
    block.lines.push_back(Plain(std::string(digits, '1')));
    return {{std::move(block)}};
}

} // namespace radixel::fixture
