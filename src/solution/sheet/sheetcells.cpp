#include "solution/sheet/sheetcells.h"

#include <algorithm>
#include <utility>

namespace radixel::sheet::detail {

Run Plain(std::string text) {
    return {std::move(text), Script::Normal};
}
Run Plain(const Text& text) {
    return Plain(ToUtf8(text));
}
Run Super(std::string text) {
    return {std::move(text), Script::Super};
}
Run Sub(std::string text) {
    return {std::move(text), Script::Sub};
}

std::string BaseName(Base base) {
    return std::to_string(base);
}

std::string Signed(std::int64_t value) {
    return value < 0 ? std::string(kMinus) + std::to_string(-static_cast<std::uint64_t>(value))
                     : std::to_string(value);
}

void AppendPower(Runs& runs, Base base, std::int64_t exponent) {
    runs.push_back(Plain(BaseName(base)));
    runs.push_back(Super(Signed(exponent)));
}

void AppendText(Runs& runs, std::string text) {
    if (!runs.empty() && runs.back().script == Script::Normal) {
        runs.back().text += text;
    } else {
        runs.push_back(Plain(std::move(text)));
    }
}

void AppendNumber(Runs& runs, const Text& number, Base base) {
    AppendText(runs, ToUtf8(number));
    runs.push_back(Sub(BaseName(base)));
}

Runs Line(std::string text) {
    return {Plain(std::move(text))};
}

Cell MakeCell(int row, int column, Runs runs, Align align, Tone tone) {
    Cell cell;
    cell.row = row;
    cell.column = column;
    cell.runs = std::move(runs);
    cell.align = align;
    cell.tone = tone;
    return cell;
}

Cell TextCell(int row, int column, const Text& text, Align align, Tone tone) {
    return MakeCell(row, column, {Plain(text)}, align, tone);
}

Rule Horizontal(int under, int from, int to) {
    return {Rule::Direction::Horizontal, under, from, to};
}

Rule Vertical(int leftOf, int from, int to) {
    return {Rule::Direction::Vertical, leftOf, from, to};
}

void Put(Block& block, Cell cell) {
    block.rows = std::max(block.rows, cell.row + 1);
    block.columns = std::max(block.columns, cell.column + cell.columnSpan);
    block.cells.push_back(std::move(cell));
}

std::size_t PutGap(Block& block, int row, const Text& words) {
    block.rows = std::max(block.rows, row + 1);
    block.cells.push_back(TextCell(row, 0, u"… " + words + u" …", Align::Center, Tone::Muted));
    return block.cells.size() - 1;
}

void SpanGaps(Block& block, const std::vector<std::size_t>& gaps) {
    for (const std::size_t gap : gaps) {
        block.cells[gap].columnSpan = std::max(1, block.columns);
    }
}

int PutRow(Block& block, std::size_t count, int column,
           const std::function<void(std::size_t, int)>& put) {
    ForEachShown(
        kRowRun, count, [&](std::uint64_t i) { put(static_cast<std::size_t>(i), column++); },
        [&](std::uint64_t /*leftOut*/) {
            Put(block, TextCell(1, column++, Text(kEllipsis), Align::Center, Tone::Muted));
        });
    return column;
}

Text DigitRunText(const DigitRun& run, char16_t separator) {
    Text text = RunDigits(run, kNumberRun);
    if (run.Complete() && kNumberRun.Whole(run.head.size())) {
        return text;
    }
    return text + u" (" + CountText(run.length, separator) + u" " +
           Text(Plural(run.length, u"цифра", u"цифры", u"цифр")) + u")";
}

// The number as it was typed, by its ends when it is long; a decimal one with the
// separator of the decimal text around it, as the fields type "." as ",".
Text SourceText(const Explanation& explanation) {
    Text number = ShortNumberText(explanation.number);
    if (explanation.oldBase == kDecimalBase) {
        std::replace(number.begin(), number.end(), kSeparator, explanation.decimalSeparator);
    }
    return number;
}

} // namespace radixel::sheet::detail
