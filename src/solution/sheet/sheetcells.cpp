/*
 * Builds the styled text and the grid cells that a worked solution is laid out from. Text enters
 * as UTF-16 or UTF-8, is converted to UTF-8, gets its no-break spaces, and is then split into runs
 * by script before it lands in a line or a cell. Bases and exponents bypass that pass and are
 * pushed as finished subscript or superscript runs. Cells then go onto a block, whose row and
 * column counts grow to hold them. A gap row spans the whole block, so its width is fixed in a
 * second call, after the block's last cell is in place.
 */
#include "solution/sheet/sheetcells.h"

#include <algorithm>
#include <array>
#include <optional>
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
    // Negating as unsigned keeps the lowest int64 value defined, where a signed negation would
    // overflow. For -5 the cast gives 2^64 - 5, and negating that wraps back to 5.
    return value < 0 ? std::string(kMinus) + std::to_string(-static_cast<std::uint64_t>(value))
                     : std::to_string(value);
}

void AppendPower(Runs& runs, Base base, std::int64_t exponent) {
    AppendText(runs, BaseName(base));
    runs.push_back(Super(Signed(exponent)));
}

namespace {

// The ASCII of a raised digit or minus as UTF-8 bytes start it, or nothing.
std::optional<char> Lowered(std::string_view text, std::size_t at, std::size_t& length) {
    // The index is the meaning: entries 0 to 9 are the digits themselves and entry 10 is the
    // minus, so the order must not change.
    static constexpr std::array<std::string_view, 11> kRaised = {"⁰", "¹", "²", "³", "⁴", "⁵",
                                                                 "⁶", "⁷", "⁸", "⁹", "⁻"};
    for (std::size_t i = 0; i < kRaised.size(); ++i) {
        if (text.substr(at).starts_with(kRaised[i])) {
            length = kRaised[i].size();
            return i < 10 ? static_cast<char>('0' + i) : '-';
        }
    }
    return std::nullopt;
}

// Extends the last run when its script matches, so several appends of normal text in a row build
// one run. The text is copied, so the caller's view may be temporary.
void AppendIn(Runs& runs, Script script, std::string_view text) {
    if (!runs.empty() && runs.back().script == script) {
        runs.back().text += text;
    } else {
        runs.push_back({std::string(text), script});
    }
}

constexpr std::string_view kNoBreakSpace = "\u00A0";

// What never starts a line: a dash, a sign of a formula (the line breaks after it), and what
// never ends one: a one-letter word.
constexpr std::array<std::string_view, 9> kNotAtLineStart = {"—", "=", "+", "≈", "<",
                                                             ">", "≤", "≥", "×"};
constexpr std::array<std::string_view, 14> kNotAtLineEnd = {"в", "к", "с", "и", "а", "о", "у",
                                                            "В", "К", "С", "И", "А", "О", "У"};

bool GluedToWhatFollows(std::string_view text, std::size_t space) {
    const std::string_view after = text.substr(space + 1);
    for (const std::string_view sign : kNotAtLineStart) {
        if (after.starts_with(sign)) {
            return true;
        }
    }
    return false;
}

bool OneLetterWordBefore(std::string_view text, std::size_t space) {
    for (const std::string_view letter : kNotAtLineEnd) {
        // Letters are compared as whole UTF-8 sequences, two bytes each here. The letter must open
        // the text or follow a plain space, otherwise the last letter of a longer word would match
        // too.
        if (space >= letter.size() && text.substr(space - letter.size(), letter.size()) == letter &&
            (space == letter.size() || text[space - letter.size() - 1] == ' ')) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string Typeset(std::string_view text) {
    std::string set;
    set.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both tests look at the source text, not at the output, so a space already replaced still
        // counts as a word boundary: in "и в 2" both spaces become no-break ones.
        if (text[i] == ' ' && (GluedToWhatFollows(text, i) || OneLetterWordBefore(text, i))) {
            set += kNoBreakSpace;
        } else {
            set.push_back(text[i]);
        }
    }
    return set;
}

void AppendText(Runs& runs, std::string_view raw) {
    // Views into this string are used until the end of the function, so it has to stay a named
    // local.
    const std::string set = Typeset(raw);
    const std::string_view text = set;
    std::size_t plain = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const std::optional<char> lowered = Lowered(text, at, length);
        if (!lowered) {
            ++at;
            continue;
        }
        AppendIn(runs, Script::Normal, text.substr(plain, at - plain));
        AppendIn(runs, Script::Super, *lowered == '-' ? kMinus : std::string_view(&*lowered, 1));
        // The step is the matched sequence's byte length, two for "²" and three for "⁻", so the
        // scan resumes on a character boundary.
        at += length;
        plain = at;
    }
    // An empty text still leaves one empty run when there are none yet, so a line or a cell made
    // from it is never without runs.
    if (plain < text.size() || runs.empty()) {
        AppendIn(runs, Script::Normal, text.substr(plain));
    }
}

void AppendText(Runs& runs, const Text& text) {
    AppendText(runs, ToUtf8(text));
}

void AppendNumber(Runs& runs, const Text& number, Base base) {
    AppendText(runs, number);
    runs.push_back(Sub(BaseName(base)));
}

namespace {

void AppendDigitsOf(Runs& runs, const DecimalValue& value) {
    if (value.form == DecimalForm::Common) {
        AppendText(runs, value.text);
    } else {
        AppendNumber(runs, value.text, kDecimalBase);
    }
}

} // namespace

void AppendDecimalValue(Runs& runs, const DecimalValue& value) {
    AppendText(runs, value.form == DecimalForm::Approximate ? " ≈ " : " = ");
    AppendDigitsOf(runs, value);
}

void AppendDecimal(Runs& runs, const DecimalValue& value) {
    if (value.form == DecimalForm::Approximate) {
        AppendText(runs, "≈");
    }
    AppendDigitsOf(runs, value);
}

Runs Line(std::string_view text) {
    Runs runs;
    AppendText(runs, text);
    return runs;
}

Runs Line(const Text& text) {
    return Line(ToUtf8(text));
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
    return MakeCell(row, column, Line(text), align, tone);
}

Rule Horizontal(int under, int from, int to) {
    return {Rule::Direction::Horizontal, under, from, to};
}

Rule Vertical(int leftOf, int from, int to) {
    return {Rule::Direction::Vertical, leftOf, from, to};
}

void Put(Block& block, Cell cell) {
    // Sizes are one past the last index used: a cell at row 1, column 3 with span 1 makes the
    // block at least 2 rows by 4 columns.
    block.rows = std::max(block.rows, cell.row + 1);
    block.columns = std::max(block.columns, cell.column + cell.columnSpan);
    block.cells.push_back(std::move(cell));
}

std::size_t PutGap(Block& block, int row, const Text& words) {
    block.rows = std::max(block.rows, row + 1);
    // Added without Put, so the gap raises the row count but leaves the column count to the real
    // cells.
    block.cells.push_back(TextCell(row, 0, u"… " + words + u" …", Align::Center, Tone::Muted));
    // An index stays valid while later cells are appended, whereas a pointer could dangle when the
    // vector grows.
    return block.cells.size() - 1;
}

void SpanGaps(Block& block, const std::vector<std::size_t>& gaps) {
    for (const std::size_t gap : gaps) {
        // Call this after the last cell is put, since columns added later would not be covered.
        // The span is at least 1 even on a block with no columns yet.
        block.cells[gap].columnSpan = std::max(1, block.columns);
    }
}

int PutRow(Block& block, std::size_t count, int column,
           const std::function<void(std::size_t, int)>& put) {
    // Items and the ellipsis draw on the same column counter, so the ellipsis takes a column of
    // its own and the final value is the first free one.
    ForEachShown(
        kStepRun, count, [&](std::uint64_t i) { put(static_cast<std::size_t>(i), column++); },
        [&] { Put(block, TextCell(1, column++, Text(kEllipsis), Align::Center, Tone::Muted)); });
    return column;
}

Text DigitRunText(const DigitRun& run) {
    return DigitRunText(run, WordedCount(run.length));
}

Text DigitRunText(const DigitRun& run, const WordedCount& length) {
    Text text = RunDigits(run, kNumberRun);
    // The count is left out only if the run holds all its digits and they are few enough to be
    // shown uncut. Failing either, the reader sees only part of the digits and needs the length.
    if (run.Complete() && kNumberRun.Whole(run.head.size())) {
        return text;
    }
    return text + u" (" + DigitCount(length) + u")";
}

Text SourceText(const Explanation& explanation) {
    return ShortNumberText(TypedNumber(explanation));
}

Text SourceMagnitude(const Explanation& explanation) {
    Text source = SourceText(explanation);
    // Only a leading ASCII hyphen is removed; the typographic minus in kMinus is a different
    // character and would stay.
    if (!source.empty() && source.front() == u'-') {
        source.erase(0, 1);
    }
    return source;
}

} // namespace radixel::sheet::detail
