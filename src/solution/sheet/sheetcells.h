#pragma once

// The pieces every form of the worked solution is put together from: runs of text with their
// scripts, cells on a block's grid, rules, rows that keep their ends. Internal to the builder.

#include "solution/explanation/explanation.h"
#include "solution/explanation/numbertext.h"
#include "solution/sheet/sheet.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace radixel::sheet::detail {

inline constexpr std::string_view kMinus = "−";

Run Plain(std::string text);
Run Plain(const Text& text);
Run Super(std::string text);
Run Sub(std::string text);

std::string BaseName(Base base);

// An exponent or a place as the sheet writes it, with a true minus sign.
std::string Signed(std::int64_t value);

// base with a superscript exponent: 16⁻¹.
void AppendPower(Runs& runs, Base base, std::int64_t exponent);
// Russian typesetting for a line the renderer may break at its spaces: a no-break space before
// a dash or a formula's sign, so that neither starts a line, and after a one-letter word, so
// that none ends one.
std::string Typeset(std::string_view text);

// Text in the normal script, typeset; Unicode's raised digits and minus in it ("·10⁻²²" from a
// value's words) become a superscript run, as every other power on the sheet is.
void AppendText(Runs& runs, std::string_view text);
void AppendText(Runs& runs, const Text& text);
// A number followed by its base as a subscript: 26,5₁₀.
void AppendNumber(Runs& runs, const Text& number, Base base);
// A value in decimal after " = ", or after " ≈ " when only its first digits are shown; a
// positional one with the subscript 10, a common fraction without it.
void AppendDecimalValue(Runs& runs, const DecimalValue& value);
// The value alone, with its subscript where it is positional, "≈" before first digits.
void AppendDecimal(Runs& runs, const DecimalValue& value);

Runs Line(std::string_view text);
Runs Line(const Text& text);

Cell MakeCell(int row, int column, Runs runs, Align align = Align::Right, Tone tone = Tone::Normal);
Cell TextCell(int row, int column, const Text& text, Align align = Align::Right,
              Tone tone = Tone::Normal);

Rule Horizontal(int under, int from, int to);
Rule Vertical(int leftOf, int from, int to);

// The rows of a block grow with the cells put on it.
void Put(Block& block, Cell cell);

// A row that says how many items of a run were left out, across the whole block: its span is
// set by SpanGaps once the block's width is known. Returns the cell's index.
std::size_t PutGap(Block& block, int row, const Text& words);
void SpanGaps(Block& block, const std::vector<std::size_t>& gaps);

// A row of items, one a column, its ends kept when it is long (kStepRun), "…" on the lower row
// between them; each item puts its own cells. Returns the next free column.
int PutRow(Block& block, std::size_t count, int column,
           const std::function<void(std::size_t, int)>& put);

// Digits of the target base, by the run's ends and its length when it is long: the exact
// digits, never a rounded figure.
Text DigitRunText(const DigitRun& run);
// The same with its length worded already, for the period's.
Text DigitRunText(const DigitRun& run, const WordedCount& length);

// The number as it was typed, by its ends when it is long.
Text SourceText(const Explanation& explanation);
// The same without its sign: the steps convert the magnitude.
Text SourceMagnitude(const Explanation& explanation);

} // namespace radixel::sheet::detail
