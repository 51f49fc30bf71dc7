/*
 * Lays out a finished number base conversion, given as an Explanation, as a Sheet of numbered
 * blocks: cells on a grid, rules, arrows and lines of Russian text. BuildSheet runs one Builder,
 * whose Build first tries to regroup bits between two power-of-two bases. Failing that, it adds
 * the expanded form for a number not in base 10, then either the division ladder with the
 * multiplication column or the notes on decimal writing. The answer block closes every sheet. The
 * methods share the section counter and the growing sheet, so they must run in reading order. Long
 * runs are drawn by their ends, and the text lines give their lengths.
 */
#include "engine/sheetbuilder.h"

#include "engine/decimal.h"
#include "engine/exact.h"
#include "engine/explaintext.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace radixel::sheet {

namespace {

// Digits or bit groups written in a row, one a column; longer parts keep their ends.
constexpr RunEnds kRowRun{40, 10};
// A ladder longer than a screen keeps the ends of the explanation's step list, which keeps at
// least these.
constexpr RunEnds kLadderRun{40, kStepEnds};
// Numbers in a cell of a ladder: short enough that a staircase of twenty stays readable.
constexpr RunEnds kCellNumber{20, 6};
// The digits of a decimal fraction in a cell of the multiplication column.
constexpr RunEnds kFractionCell{40, 12};
// A number of up to this many digits has every term of its expanded form written, zeros too;
// a longer one only the terms that are not zero.
constexpr std::size_t kAllTermsUpTo = 16;
// Terms of an expanded form that are not zero, in one formula.
constexpr RunEnds kTermRun{12, 6};
// Terms are worked out only where each comes to a short decimal.
constexpr std::int64_t kMaxWorkedPlace = 16;
// Longest decimal text of one worked-out term, in characters; a single longer term makes
// ExpandedForm drop the whole worked-out sum.
constexpr std::size_t kMaxWorkedTerm = 24;

// Both signs are strings, as each takes more than one byte in UTF-8 and would not fit a char.
constexpr std::string_view kMinus = "−";
constexpr std::string_view kTimes = "·";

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

// An exponent or a place as the sheet writes it, with a true minus sign.
std::string Signed(std::int64_t value) {
    // The value is negated as an unsigned number: the lowest int64_t has no positive counterpart,
    // so negating it as a signed one would overflow.
    return value < 0 ? std::string(kMinus) + std::to_string(-static_cast<std::uint64_t>(value))
                     : std::to_string(value);
}

// base with a superscript exponent: 16⁻¹.
void AppendPower(Runs& runs, Base base, std::int64_t exponent) {
    runs.push_back(Plain(BaseName(base)));
    runs.push_back(Super(Signed(exponent)));
}

// Text joins the last run while that run is normal. After a superscript or subscript it opens a
// new run, as it would otherwise be raised or lowered with the digits before it.
void AppendText(Runs& runs, std::string text) {
    if (!runs.empty() && runs.back().script == Script::Normal) {
        runs.back().text += text;
    } else {
        runs.push_back(Plain(std::move(text)));
    }
}

// A number followed by its base as a subscript: 26,5₁₀.
void AppendNumber(Runs& runs, const Text& number, Base base) {
    // The number goes through AppendText, so it continues the words before it in the same run; the
    // subscript is a run of its own, and text appended after it starts another.
    AppendText(runs, ToUtf8(number));
    runs.push_back(Sub(BaseName(base)));
}

Runs Line(std::string text) {
    return {Plain(std::move(text))};
}

// The cell spans whatever Cell has by default; only SpanGaps changes a span afterwards.
Cell MakeCell(int row, int column, Runs runs, Align align = Align::Right,
              Tone tone = Tone::Normal) {
    Cell cell;
    cell.row = row;
    cell.column = column;
    cell.runs = std::move(runs);
    cell.align = align;
    cell.tone = tone;
    return cell;
}

Cell TextCell(int row, int column, const Text& text, Align align = Align::Right,
              Tone tone = Tone::Normal) {
    return MakeCell(row, column, {Plain(text)}, align, tone);
}

// The rule runs below row under, and both end columns are included: Horizontal(row, c, c)
// underlines a single cell.
Rule Horizontal(int under, int from, int to) {
    return {Rule::Direction::Horizontal, under, from, to};
}

// The rule runs along the left side of column leftOf, with both end rows included: Vertical(1, 0,
// rows - 1) is a bar down the whole block between columns 0 and 1.
Rule Vertical(int leftOf, int from, int to) {
    return {Rule::Direction::Vertical, leftOf, from, to};
}

// The rows of a block grow with the cells put on it.
void Put(Block& block, Cell cell) {
    // Rows and columns count from 0, hence the + 1 for the row and the span added to the column.
    // Cells may come in any order, but the block's size is final only after the last one, so rules
    // across the whole block are added after that.
    block.rows = std::max(block.rows, cell.row + 1);
    block.columns = std::max(block.columns, cell.column + cell.columnSpan);
    block.cells.push_back(std::move(cell));
}

// A row that says how many items of a run were left out, across the whole block: its span is
// set by SpanGaps once the block's width is known. Returns the cell's index.
std::size_t PutGap(Block& block, int row, const Text& words) {
    // Put is bypassed so that the note does not count towards the block's width. An index is
    // returned, not a pointer, because later cells can make the vector reallocate.
    block.rows = std::max(block.rows, row + 1);
    block.cells.push_back(TextCell(row, 0, u"… " + words + u" …", Align::Center, Tone::Muted));
    return block.cells.size() - 1;
}

void SpanGaps(Block& block, const std::vector<std::size_t>& gaps) {
    // To be called after the last Put, when block.columns no longer grows; the span is at least 1
    // even for a block without columns.
    for (const std::size_t gap : gaps) {
        block.cells[gap].columnSpan = std::max(1, block.columns);
    }
}

// Digits of the target base, by the run's ends and its length when it is long: the exact
// digits, never a rounded figure.
Text DigitRunText(const DigitRun& run, char16_t separator) {
    Text text = RunDigits(run, kNumberRun);
    // The length is left out only when the run holds all its digits and they are few enough for
    // RunDigits to show whole. In all other cases the reader sees ends only, so the count and the
    // right Russian plural follow in brackets.
    if (run.Complete() && kNumberRun.Whole(run.head.size())) {
        return text;
    }
    return text + u" (" + CountText(run.length, separator) + u" " +
           Text(Plural(run.length, u"цифра", u"цифры", u"цифр")) + u")";
}

// The number as it was typed, by its ends when it is long; a decimal one with the separator of
// the decimal text around it, as the fields type "." as ",".
Text SourceText(const Explanation& explanation) {
    Text number = ShortNumberText(explanation.number);
    if (explanation.oldBase == kDecimalBase) {
        // Only a decimal number takes the separator of the decimal text; numbers in other bases
        // keep kSeparator, as the digit rows do.
        std::replace(number.begin(), number.end(), kSeparator, explanation.decimalSeparator);
    }
    return number;
}

// Builds the sheet block by block for one Explanation. The explanation is held by reference and
// must outlive the builder. Build moves the sheet out at the end, so a builder serves for one
// call.
class Builder {
public:
    explicit Builder(const Explanation& explanation)
        : e_(explanation), separator_(explanation.decimalSeparator) {}

    Sheet Build();

private:
    std::string Title(std::string_view words) {
        // Each call uses up a section number, so a title is made only for a block that is sure to
        // be added, and in the order in which the blocks appear; otherwise the numbering would
        // have a hole or run out of order.
        return std::to_string(section_++) + ". " + std::string(words);
    }
    Text Decimal(const mpq_class& value) const { return DecimalText(value, separator_); }

    void ExpandedForm();
    void DecimalWritingBlock(const DecimalWriting& writing);
    void DivisionLadder(const RadixWriting& writing);
    void MultiplicationColumn(const RadixWriting& writing);
    // Returns false, with no block added and no section number used, when the two bases do not
    // allow regrouping; Build then takes the route through base 10.
    bool BitGroups();
    void Answer();

    const Explanation& e_;
    char16_t separator_;
    int section_ = 1;
    Sheet sheet_;
};

// A row of items, one a column, its ends kept when it is long, "…" on the lower row between
// them; each item puts its own cells. Returns the next free column.
int PutRow(Block& block, std::size_t count, int column,
           const std::function<void(std::size_t, int)>& put) {
    // The column moves on by one for each item shown and by one for the "…". With kRowRun at {40,
    // 10}, a part of 50 items takes 10 + 1 + 10 = 21 columns, so a row begun in column 0 returns
    // 21.
    ForEachShown(
        kRowRun, count, [&](std::uint64_t i) { put(static_cast<std::size_t>(i), column++); },
        [&](std::uint64_t /*leftOut*/) {
            Put(block, TextCell(1, column++, Text(kEllipsis), Align::Center, Tone::Muted));
        });
    return column;
}

// ---- The expanded form ----------------------------------------------------------------------

struct Term {
    // One summand of the expanded form: digit times the base to the power place. The place is
    // negative for fraction digits.
    int digit;
    std::int64_t place;
};

// The digits of a number in its base with their places: the last integer digit has place 0.
class PlacedDigits {
public:
    explicit PlacedDigits(TextView number) : parts_(SplitNumber(number)) {}

    std::size_t Size() const { return parts_.integer.size() + parts_.fraction.size(); }
    // One index runs through the integer digits and straight on into the fraction; the separator
    // has no index, so Size() counts digits only.
    char16_t Char(std::size_t i) const {
        return i < parts_.integer.size() ? parts_.integer[i]
                                         : parts_.fraction[i - parts_.integer.size()];
    }
    // The place is the integer's length - 1 - i. For 1A,8 the integer has 2 digits, so the indexes
    // 0, 1, 2 get the places 1, 0, −1. The sizes are made signed before subtracting, as the result
    // goes below 0 in the fraction. A character with a negative DigitValue counts as digit 0.
    Term TermAt(std::size_t i) const {
        return {std::max(DigitValue(Char(i)), 0), static_cast<std::int64_t>(parts_.integer.size()) -
                                                      1 - static_cast<std::int64_t>(i)};
    }
    const NumberParts& Parts() const { return parts_; }

private:
    NumberParts parts_;
};

// Puts the digits of one part of the number on the row, with their places above; a long part
// keeps its ends. Returns the next free column.
int PutDigitRow(Block& block, const PlacedDigits& digits, std::size_t first, std::size_t count,
                int column) {
    // PutRow counts from 0 within the part, while the places depend on the position in the whole
    // number, hence first + i. The place goes on row 0 and the digit on row 1, the row where
    // PutRow writes its "…".
    return PutRow(block, count, column, [&](std::size_t i, int at) {
        const Term term = digits.TermAt(first + i);
        Put(block, TextCell(0, at, FromUtf8(Signed(term.place)), Align::Center, Tone::Muted));
        Put(block, TextCell(1, at, Text(1, digits.Char(first + i)), Align::Center));
    });
}

// The terms a formula writes: every one of a short number, the ones that are not zero of a
// long one, and of those only the ends when they are too many. Found by scanning the digits,
// not by listing them all.
struct TermSelection {
    // All the terms when they fit kTermRun, otherwise the first ones only; in reading order, as is
    // tail.
    std::vector<Term> head;
    std::vector<Term> tail; // after the "…", empty when nothing is left out
    // Counts the zero digits of the whole number, whether or not their terms are written, so it is
    // to be read together with zerosDropped.
    std::uint64_t zeros = 0;
    std::uint64_t leftOut = 0;
    bool zerosDropped = false;
};

// Works in two passes: the first counts the terms that qualify, which decides whether they fit in
// one formula, and the second collects them. For 20 digits, none of them zero, kept is 20, over
// the limit of 12, so head and tail take 6 terms each and 8 are left out.
TermSelection SelectTerms(const PlacedDigits& digits) {
    TermSelection selection;
    const std::size_t size = digits.Size();
    selection.zerosDropped = size > kAllTermsUpTo;
    std::uint64_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const bool zero = digits.TermAt(i).digit == 0;
        selection.zeros += zero ? 1 : 0;
        kept += (zero && selection.zerosDropped) ? 0 : 1;
    }
    // The same test as in the counting loop above; if the two came to differ, kept would no longer
    // match the terms that the loops below pick.
    const auto keep = [&](std::size_t i) {
        return !selection.zerosDropped || digits.TermAt(i).digit != 0;
    };
    // When all the terms fit, the head takes every one and the tail stays empty, which is how
    // ExpandedForm knows that no "…" is needed.
    const std::size_t headCount = kTermRun.Whole(kept) ? kept : kTermRun.ends;
    for (std::size_t i = 0; i < size && selection.head.size() < headCount; ++i) {
        if (keep(i)) {
            selection.head.push_back(digits.TermAt(i));
        }
    }
    if (!kTermRun.Whole(kept)) {
        selection.leftOut = kTermRun.LeftOut(kept);
        // Scans from the last digit backwards and stops as soon as the tail is full. The decrement
        // sits inside the test because i is unsigned and could not go below 0 to end the loop.
        // Inserting at the front restores the reading order.
        for (std::size_t i = size; i-- > 0 && selection.tail.size() < kTermRun.ends;) {
            if (keep(i)) {
                selection.tail.insert(selection.tail.begin(), digits.TermAt(i));
            }
        }
    }
    return selection;
}

// Draws the digits with their places, then writes the sum in up to three stages: powers,
// worked-out terms, result. 1A,8 in base 16 gives 1·16¹ + 10·16⁰ + 8·16⁻¹ = 16 + 10 + 0,5 = 26,5.
void Builder::ExpandedForm() {
    Block block;
    const Base base = e_.oldBase;
    const PlacedDigits digits(e_.number);
    const NumberParts& parts = digits.Parts();
    block.title = Title("Перевод в десятичную систему: развёрнутая запись");

    int column = PutDigitRow(block, digits, 0, parts.integer.size(), 0);
    // The separator stands on the digit row only, with nothing above it, as it has no place.
    // Without a fraction the row ends at the last integer digit.
    if (!parts.fraction.empty()) {
        Put(block, TextCell(1, column++, Text(1, kSeparator), Align::Center));
        PutDigitRow(block, digits, parts.integer.size(), parts.fraction.size(), column);
    }

    block.lines.push_back(
        Line(ToUtf8(u"Над каждой цифрой — номер её разряда: 0 у последней цифры "
                    u"целой части, −1, −2 … после " +
                    Text(SeparatorGenitive(kSeparator)) + u". Каждую цифру умножаем на " +
                    FromAscii(BaseName(base)) + u" в степени номера разряда и всё складываем:")));

    const TermSelection terms = SelectTerms(digits);
    Runs formula;
    AppendNumber(formula, SourceText(e_), base);
    AppendText(formula, " = ");
    // Holds while every term so far has come to a short decimal. Once false it stays false, and
    // the values already gathered are not written, so the worked-out sum never shows just the
    // terms before the one that failed.
    bool workedOut = true;
    std::vector<Text> values;
    bool first = true;
    const auto appendTerms = [&](const std::vector<Term>& list) {
        for (const Term& term : list) {
            AppendText(formula, first ? "" : " + ");
            first = false;
            AppendText(formula, std::to_string(term.digit) + std::string(kTimes));
            AppendPower(formula, base, term.place);
            // The place is tested before the power is computed, so a digit far from the separator
            // does not cost a huge power that would be thrown away.
            if (workedOut && std::abs(term.place) <= kMaxWorkedPlace) {
                values.push_back(Decimal(term.digit * SignedPower(base, term.place)));
                workedOut = values.back().size() <= kMaxWorkedTerm;
            } else {
                workedOut = false;
            }
        }
    };
    appendTerms(terms.head);
    if (!terms.tail.empty()) {
        // The first tail term brings its own " + ", as first is already false by then, so the
        // formula reads "… + x" without a gap in the signs.
        AppendText(formula, " + …");
        appendTerms(terms.tail);
    }
    // The head is empty when zeros are dropped and no digit differs from zero, as in a row of 17
    // zeros; the sum then needs a written 0 to stay a formula.
    if (terms.head.empty()) {
        AppendText(formula, "0");
        workedOut = false;
    }
    // A single value would only repeat the result that follows, so the middle stage needs at least
    // two.
    if (workedOut && values.size() > 1) {
        AppendText(formula, " = ");
        for (std::size_t i = 0; i < values.size(); ++i) {
            AppendText(formula, (i == 0 ? "" : " + ") + ToUtf8(values[i]));
        }
    }
    AppendText(formula, " = ");
    // The formula is about the modulus; for a negative number Build adds a line that says so, and
    // the minus comes back in the answer.
    AppendNumber(formula, Decimal(abs(e_.value)), kDecimalBase);
    block.lines.push_back(std::move(formula));

    // Zeros are counted for short numbers too, but their terms are written there, so the note
    // depends on both conditions.
    if (terms.zerosDropped && terms.zeros != 0) {
        block.lines.push_back(
            Line(ToUtf8(u"Нулевые слагаемые (их " + Number(terms.zeros) + u") не пишем.")));
    }
    if (terms.leftOut != 0) {
        block.lines.push_back(Line(ToUtf8(u"Вместо «…» — ещё " +
                                          CountOf(terms.leftOut, u"ненулевое слагаемое",
                                                  u"ненулевых слагаемых", u"ненулевых слагаемых") +
                                          u".")));
    }
    if (!kRowRun.Whole(parts.integer.size()) || !kRowRun.Whole(parts.fraction.size())) {
        block.lines.push_back(Line(ToUtf8(
            u"В записи " + CountOf(digits.Size(), u"цифра", u"цифры", u"цифр") +
            u": показаны первые и последние " + Number(kRowRun.ends) + u" цифр каждой части.")));
    }
    sheet_.blocks.push_back(std::move(block));
}

// ---- Writing in base 10 ---------------------------------------------------------------------

void Builder::DecimalWritingBlock(const DecimalWriting& writing) {
    // The lines are gathered before the block exists: when none applies, the method returns
    // without a title and the next block keeps the number.
    std::vector<Runs> lines;
    // Without a reading step the source was decimal already, and this line takes the place of the
    // expanded form, which Build skips for base 10.
    if (!e_.reading) {
        lines.push_back(Line(
            ToUtf8(u"Число уже записано в десятичной системе: " + Decimal(abs(e_.value)) + u".")));
    }
    // An exact decimal was not rounded, so it has no deciding digit to explain.
    if (writing.rounding && !writing.rounding->exact) {
        const DecimalRounding& rounding = *writing.rounding;
        const Text deciding(1, static_cast<char16_t>(rounding.deciding));
        // Shows the digits before and after rounding with the digit that decided between them. The
        // wording follows the roundedUp flag; the deciding digit is not compared here again.
        lines.push_back(
            Line(ToUtf8(u"В ответ идут " + Number(kDecimalDigits) + u" значащих цифр: " +
                        FromAscii(rounding.leading) + u"; следующая цифра " + deciding +
                        (rounding.roundedUp ? u" ≥ 5, поэтому последнюю из них увеличиваем на 1: "
                                            : u" < 5, поэтому её и все дальше отбрасываем: ") +
                        FromAscii(rounding.digits) + u".")));
    }
    // No decimal digit is written as E, so the first E can only open the exponent. 1,5E-20 is
    // split into 1,5 and -20 and written as 1,5·10⁻²⁰ = 1,5E-20.
    const std::size_t e = e_.result.find(u'E');
    if (e != Text::npos) {
        Runs line = Line(ToUtf8(u"Число очень большое или очень маленькое, поэтому пишем его "
                                u"в экспоненциальной форме: " +
                                e_.result.substr(0, e) + u"·"));
        const Text exponent = e_.result.substr(e + 1);
        line.push_back(Plain(std::string("10")));
        // A hyphen in the exponent is replaced by the true minus sign that Signed uses elsewhere;
        // any other exponent is copied as it stands.
        line.push_back(Super(exponent.starts_with(u"-")
                                 ? std::string(kMinus) + ToUtf8(exponent.substr(1))
                                 : ToUtf8(exponent)));
        AppendText(line, " = " + ToUtf8(e_.result) + ".");
        lines.push_back(std::move(line));
    }
    if (lines.empty()) {
        return;
    }
    Block block;
    block.title = Title("Запись в десятичной системе");
    block.lines = std::move(lines);
    sheet_.blocks.push_back(std::move(block));
}

// ---- The division ladder --------------------------------------------------------------------

// A long number in a cell keeps its ends only; the lines under the ladder give its length.
Text CellNumber(const mpz_class& value) {
    return DigitEnds(value, kCellNumber);
}

// Divides the integer part by the new base again and again, each step one row down and one column
// right of the last. For 26 in base 2 the model has 5 divisions with remainders 0, 1, 0, 1, 1. The
// ladder draws 4 of them and takes its last quotient, 1, as the top digit, which reads 11010.
void Builder::DivisionLadder(const RadixWriting& writing) {
    Block block;
    const Base base = e_.newBase;
    const Text divisor = FromAscii(BaseName(base));
    block.title = Title("Целая часть: деление на " + BaseName(base) + " уголком");
    const StepList<DivisionStep>& steps = writing.divisions;
    const std::size_t total = steps.total;
    const Text whole = ShortDigits(e_.integerPart);

    // An integer part of 0 has no division at all, so this must come before shown.back(), which
    // needs at least one step.
    if (total == 0) {
        block.lines.push_back(Line(
            ToUtf8(u"Целая часть равна 0, в системе с основанием " + divisor + u" она тоже 0.")));
        sheet_.blocks.push_back(std::move(block));
        return;
    }
    // The model's last division has a quotient of 0, so its remainder is its whole dividend: the
    // top digit of the result.
    const DivisionStep& top = steps.shown.back();
    // A single division means the integer part is below the base and is itself the only digit, so
    // there is no ladder to draw.
    if (total == 1) {
        Put(block, TextCell(0, 0, DigitName(top.remainder), Align::Right, Tone::Read));
        block.lines.push_back(
            Line(ToUtf8(whole + u" < " + divisor + u": делить не нужно, целая часть — одна цифра " +
                        Text(1, static_cast<char16_t>(DigitChar(top.remainder))) + u".")));
        sheet_.blocks.push_back(std::move(block));
        return;
    }

    // The classroom stops once the quotient is below the base: the model's last division, of
    // that quotient, gives the top digit and is not written.
    int segmentRow = 0;
    int segmentColumn = 0;
    int placed = 0; // divisions placed in the current run of consecutive ones
    int lastRow = 0;
    // The index expected next; a step with another index shows that divisions were left out in
    // between.
    std::size_t next = 0;
    std::optional<std::pair<int, int>> lastQuotient;
    std::vector<std::size_t> gaps;
    for (const DivisionStep& step : steps.shown) {
        if (step.index + 1 == total) {
            break;
        }
        // The step list may hold more steps than the ladder shows, so the choice is made here by
        // the step's index, not by what the list contains.
        if (!kLadderRun.Shown(step.index, total)) {
            continue;
        }
        // Divisions were skipped: a row with their number goes under the lowest row so far, and a
        // new segment opens below it at the left edge. Without the move to column 0, the staircase
        // would go on from a quotient that is not the next dividend.
        if (step.index != next) {
            const int gapRow = lastRow + 1;
            gaps.push_back(
                PutGap(block, gapRow,
                       u"ещё " + CountOf(step.index - next, u"деление", u"деления", u"делений")));
            segmentRow = gapRow + 1;
            segmentColumn = 0;
            placed = 0;
        }
        const int row = segmentRow + placed;
        const int column = segmentColumn + placed;
        // Only the first step of a segment writes its dividend. For the others it is already
        // there: the quotient of the step before stands at row + 1, column + 1, which is exactly
        // this step's row and column.
        if (placed == 0) {
            Put(block, TextCell(row, column, CellNumber(step.dividend)));
        }
        // The last division drawn is the model's last but one. Its quotient is below the base, so
        // it is written as the top digit and marked as one to read.
        const bool last = step.index + 2 == total;
        Put(block, TextCell(row, column + 1, divisor, Align::Left));
        // The dividend minus the remainder is the quotient times the base, the number subtracted
        // in long division: 13 by 2 gives −12 and leaves 1.
        Put(block, TextCell(row + 1, column,
                            FromUtf8(kMinus) + CellNumber(step.dividend - step.remainder)));
        Put(block, TextCell(row + 2, column, DigitName(step.remainder), Align::Right, Tone::Read));
        Put(block, TextCell(row + 1, column + 1,
                            last ? DigitName(top.remainder) : CellNumber(step.quotient),
                            last ? Align::Left : Align::Right, last ? Tone::Read : Tone::Normal));
        // The three rules form the corner: a bar left of the divisor and the quotient, a line
        // under the divisor, and a line between the subtracted product and the remainder.
        block.rules.push_back(Vertical(column + 1, row, row + 1));
        block.rules.push_back(Horizontal(row, column + 1, column + 1));
        block.rules.push_back(Horizontal(row + 1, column, column));
        // The remainder is the lowest cell of a step, so a gap row at lastRow + 1 is clear of
        // everything drawn so far.
        lastRow = row + 2;
        lastQuotient = {row + 1, column + 1};
        ++placed;
        next = step.index + 1;
    }
    SpanGaps(block, gaps);
    if (lastQuotient) {
        // The arrow shows the reading direction, from the last quotient back to the first
        // remainder. That one is at row 2, column 0, as the first step is placed at the top left
        // corner.
        block.arrows.push_back({lastQuotient->first, lastQuotient->second, 2, 0});
    }

    block.lines.push_back(Line(ToUtf8(
        u"Делим " + whole + u" на " + divisor +
        u": частное пишем под чертой, и оно становится следующим делимым — на столбец правее и "
        u"на строку ниже. Делим, пока частное не станет меньше " +
        divisor + u".")));
    Runs reading = Line(ToUtf8(u"Остатки и последнее частное — цифры числа; читаем их от "
                               u"последнего частного к первому остатку: "));
    AppendNumber(reading, whole, kDecimalBase);
    AppendText(reading, " = ");
    AppendNumber(reading, DigitRunText(e_.exact.integer, separator_), base);
    AppendText(reading, ".");
    block.lines.push_back(std::move(reading));
    // The count is total - 1, as the model's last division is not drawn in the ladder.
    if (!kLadderRun.Whole(total)) {
        block.lines.push_back(
            Line(ToUtf8(u"Всего " + CountOf(total - 1, u"деление", u"деления", u"делений") +
                        u"; показаны первые и последние.")));
    }
    if (!kCellNumber.Whole(mpz_sizeinbase(e_.integerPart.get_mpz_t(), 10))) {
        block.lines.push_back(
            Line("Длинные числа в уголке показаны первыми и последними цифрами."));
    }
    sheet_.blocks.push_back(std::move(block));
}

// ---- The multiplication column --------------------------------------------------------------

// A fraction 0 <= f < 1 split at the column's bar: what stands left of it with the integer
// part, and the right part, the digits after the separator or a common fraction.
struct FractionCells {
    Text leftSuffix;
    Text right;
};

// Returns the text on both sides of the bar: 5/8 gives "," and "625", so the caller writes 0, to
// the left and 625 to the right. A value with no short run of decimal digits falls through to the
// text forms below.
FractionCells SplitFraction(const mpq_class& fraction, char16_t separator) {
    if (sgn(fraction) == 0) {
        return {Text(1, separator), u"0"};
    }
    if (std::optional<Text> digits = DecimalFractionDigits(fraction, kFractionCell)) {
        return {Text(1, separator), std::move(*digits)};
    }
    const Text text = DecimalText(fraction, separator);
    const Text decimalStart = u"0" + Text(1, separator);
    if (text.starts_with(decimalStart)) {
        return {Text(1, separator), text.substr(decimalStart.size())};
    }
    if (text.starts_with(u"≈" + decimalStart)) {
        // The "≈" is moved from before the zero to the digits, so that it is not lost with the
        // "0," that is cut off; the + 1 skips the sign itself. ≈0,333 becomes ≈333.
        return {Text(1, separator), u"≈" + text.substr(decimalStart.size() + 1)};
    }
    // Any other text, such as a common fraction, goes whole to the right of the bar, and no
    // separator is written on the left.
    return {Text(), text};
}

// Row 0 holds the starting fraction; step k puts the factor on row 2k + 1 and the product on row
// 2k + 2, its digit left of the bar and its fraction right of it. For 0,625 in base 2 the rows 2,
// 4 and 6 give the digits 1, 0, 1 with 25, 5 and 0 left over.
void Builder::MultiplicationColumn(const RadixWriting& writing) {
    Block block;
    const Base base = e_.newBase;
    const Text factor = FromAscii(BaseName(base));
    block.title = Title("Дробная часть: умножение на " + BaseName(base) + " столбиком");
    const auto& steps = writing.multiplications;
    const auto count = static_cast<int>(steps.size());

    const FractionCells start = SplitFraction(e_.fractionPart, separator_);
    Put(block, TextCell(0, 0, u"0" + start.leftSuffix));
    Put(block, TextCell(0, 1, start.right, Align::Left));
    std::string digits;
    for (int k = 0; k < count; ++k) {
        const MultiplicationStep& step = steps[static_cast<std::size_t>(k)];
        // Taking the digit off the product leaves the fraction for the next step, between 0 and 1
        // as SplitFraction expects. Its leftSuffix is not used here, because the digit stands
        // alone in column 0.
        const FractionCells left = SplitFraction(step.product - step.digit, separator_);
        Put(block, TextCell(2 * k + 1, 1, u"× " + factor, Align::Right, Tone::Muted));
        block.rules.push_back(Horizontal(2 * k + 1, 1, 1));
        Put(block, TextCell(2 * k + 2, 0, DigitName(step.digit), Align::Right, Tone::Read));
        Put(block, TextCell(2 * k + 2, 1, left.right, Align::Left));
        digits.push_back(DigitChar(step.digit));
    }
    // The bar spans all the rows, so it is added once the last step has fixed block.rows.
    block.rules.push_back(Vertical(1, 0, block.rows - 1));
    // The arrow runs down the digits from row 2 to row 2 · count; with a single digit it would
    // start and end in the same cell.
    if (count >= 2) {
        block.arrows.push_back({2, 0, 2 * count, 0});
    }

    block.lines.push_back(Line(
        ToUtf8(u"Умножаем на " + factor +
               u" только дробную часть, справа от черты. Целая часть произведения, слева от черты, "
               u"— очередная цифра; дробную часть умножаем дальше.")));
    // Explains why the column ends where it does: nothing is left, the rest is too small, or the
    // limit on digits is reached.
    switch (writing.stop) {
    case FractionStop::NothingLeft:
        block.lines.push_back(
            Line("Дробная часть стала равна 0: дробь конечная, перевод закончен."));
        break;
    case FractionStop::Threshold: {
        // With no steps at all the starting fraction itself was already under the threshold, so
        // the sentence does not speak of a remainder.
        Runs line = Line(ToUtf8((count == 0 ? u"Дробная часть " : u"Осталась дробная часть ") +
                                Decimal(writing.fractionLeft) + u", это не больше "));
        line.push_back(Plain(std::string("10")));
        line.push_back(Super(Signed(-static_cast<std::int64_t>(kFractionCutExponent))));
        AppendText(line, ": дальше цифры не пишем.");
        block.lines.push_back(std::move(line));
        break;
    }
    case FractionStop::DigitLimit:
        block.lines.push_back(Line(ToUtf8(u"Записано " + Number(kMaxFractionDigits) +
                                          u" цифр: дальше не пишем — цифры отбрасываем, а не "
                                          u"округляем.")));
        break;
    }

    // The period: the fraction that begins it comes back after as many rows as it has digits.
    const Expansion& exact = e_.exact;
    // The lengths are big integers and may exceed an int; comparing them with count first
    // guarantees that the conversions with get_si below fit.
    if (exact.Periodic() && exact.periodLengthKnown && exact.prePeriod.length <= count) {
        // After k steps the fraction stands on row 2k, so the one that begins the period is on row
        // 2 · begins. For 1/6 in base 2, which is 0,0(01), begins is 1 and back is 3: the fraction
        // 1/3 stands on row 2 and again on row 6.
        const int begins = static_cast<int>(exact.prePeriod.length.get_si());
        const bool comesBack = exact.period.length <= count - begins;
        const int back = comesBack ? begins + static_cast<int>(exact.period.length.get_si()) : 0;
        for (Cell& cell : block.cells) {
            // Column 1 also holds the factors, but on odd rows, so testing for even rows marks
            // only the fractions.
            if (cell.column == 1 &&
                (cell.row == 2 * begins || (comesBack && cell.row == 2 * back))) {
                cell.tone = Tone::Period;
            }
        }
        if (comesBack) {
            block.arrows.push_back({2 * back, 1, 2 * begins, 1});
            block.lines.push_back(
                Line(ToUtf8(u"В строке " + Number(static_cast<std::uint64_t>(back) + 1) +
                            u" дробная часть та же, что в строке " +
                            Number(static_cast<std::uint64_t>(begins) + 1) +
                            u": дальше цифры повторяются, период " +
                            DigitRunText(exact.period, separator_) + u".")));
            // The exact periodic form is written only when all its digits are at hand and fit
            // together in one number; a shortened period in brackets would not be exact.
            if (exact.prePeriod.Complete() && exact.period.Complete() &&
                kNumberRun.Whole(exact.prePeriod.head.size() + exact.period.head.size())) {
                Runs whole = Line("Дробная часть точно: ");
                AppendNumber(whole, Decimal(e_.fractionPart), kDecimalBase);
                AppendText(whole, " = ");
                AppendNumber(whole,
                             u"0" + Text(1, kSeparator) + FromAscii(exact.prePeriod.head) + u"(" +
                                 FromAscii(exact.period.head) + u")",
                             base);
                AppendText(whole, ".");
                block.lines.push_back(std::move(whole));
            }
        } else {
            // The period starts within the column but is longer than the digits that remain, so
            // there is no second row to point at, only the distance to it.
            block.lines.push_back(Line(ToUtf8(
                u"С дробной части в строке " + Number(static_cast<std::uint64_t>(begins) + 1) +
                u" начинается период " + DigitRunText(exact.period, separator_) +
                u": она вернётся через " + CountText(exact.period.length, separator_) + u" " +
                Text(Plural(exact.period.length, u"строку", u"строки", u"строк")) + u".")));
        }
    }
    // With no multiplications there are no digits to read.
    if (!digits.empty()) {
        Runs reading = Line("Читаем цифры слева от черты сверху вниз: ");
        AppendNumber(reading, u"0," + FromAscii(digits), base);
        AppendText(reading, ".");
        block.lines.push_back(std::move(reading));
    }
    sheet_.blocks.push_back(std::move(block));
}

// ---- Bit groups -----------------------------------------------------------------------------

unsigned BitsPerDigit(Base base) {
    // A base with a single set bit is a power of two, and its trailing zeros give the exponent: 2,
    // 8 and 16 give 1, 3 and 4, while 10 gives 0, which BitGroups takes as a refusal.
    return std::has_single_bit(static_cast<unsigned>(base))
               ? static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(base)))
               : 0;
}

// The binary digits of a number in a power-of-two base, read by position without writing
// them all: the integer's counted from its last digit, the fraction's from its first, both
// without the zeros that lead the integer or end the fraction.
class Bits {
public:
    // Keeps views of both parts, so their text must outlive the object. Every character must be a
    // valid digit of the base; BitGroups checks this with AllDigitsBelow before it makes one.
    Bits(TextView integer, TextView fraction, unsigned bitsPerDigit)
        : integer_(integer), fraction_(fraction), width_(bitsPerDigit) {
        std::size_t first = 0;
        while (first < integer_.size() && DigitValue(integer_[first]) == 0) {
            ++first;
        }
        if (first < integer_.size()) {
            // The digits after the first nonzero one count in full, the first only up to its
            // highest set bit: 1A in base 16 has 1 · 4 + 1 = 5 bits, 11010. An integer of zeros
            // keeps 0 bits.
            integerBits_ = (integer_.size() - first - 1) * width_ +
                           static_cast<std::size_t>(
                               std::bit_width(static_cast<unsigned>(DigitValue(integer_[first]))));
        }
        std::size_t end = fraction_.size();
        while (end > 0 && DigitValue(fraction_[end - 1]) == 0) {
            --end;
        }
        if (end > 0) {
            const auto lastDigit = static_cast<unsigned>(DigitValue(fraction_[end - 1]));
            // The trailing zero bits of the last nonzero digit are taken off: the fraction 8 in
            // base 16 has 4 - 3 = 1 bit. That digit is not zero, so fewer bits are taken off than
            // it has.
            fractionBits_ = end * width_ - static_cast<std::size_t>(std::countr_zero(lastDigit));
        }
    }

    std::size_t IntegerBits() const { return integerBits_; }
    std::size_t FractionBits() const { return fractionBits_; }
    // Bit p of the integer, 0 the lowest; 0 beyond the top.
    int IntegerBit(std::size_t p) const {
        // Returning 0 past the top, not failing, is what lets BitGroups ask for whole groups and
        // get the leading one padded with zeros.
        if (p >= integerBits_) {
            return 0;
        }
        const auto digit =
            static_cast<unsigned>(DigitValue(integer_[integer_.size() - 1 - p / width_]));
        // Bit p is in the digit p / width_ from the end, p % width_ above its lowest bit: in 1A,
        // bit 3 is the high bit of A and bit 4 the low bit of 1.
        return static_cast<int>((digit >> (p % width_)) & 1U);
    }
    // Bit p of the fraction, 0 the first after the separator; 0 beyond the last.
    int FractionBit(std::size_t p) const {
        if (p >= fractionBits_) {
            return 0;
        }
        const auto digit = static_cast<unsigned>(DigitValue(fraction_[p / width_]));
        // Fraction bits run from the highest bit of a digit down, so the shift is counted from the
        // top of the digit, the other way round from IntegerBit.
        return static_cast<int>((digit >> (width_ - 1 - p % width_)) & 1U);
    }

private:
    TextView integer_;
    TextView fraction_;
    unsigned width_;
    std::size_t integerBits_ = 0;
    std::size_t fractionBits_ = 0;
};

bool AllDigitsBelow(TextView digits, Base base) {
    // An empty part passes, so a number without a fraction is accepted; a character that is no
    // digit has a negative value and fails.
    return std::all_of(digits.begin(), digits.end(), [&](char16_t c) {
        const int value = DigitValue(c);
        return value >= 0 && value < base;
    });
}

// The binary text of the bits, by its ends when long.
Text BinaryText(const Bits& bits) {
    const auto run = [](std::size_t count, const std::function<int(std::size_t)>& bit) {
        Text text;
        ForEachShown(
            kNumberRun, count,
            [&](std::uint64_t i) {
                text.push_back(static_cast<char16_t>(u'0' + bit(static_cast<std::size_t>(i))));
            },
            [&](std::uint64_t /*leftOut*/) { text += kEllipsis; });
        return text;
    };
    const std::size_t top = bits.IntegerBits();
    // IntegerBit counts from the lowest bit, so the index is turned round to write the highest
    // first. An integer without bits is written as a single 0, so the text never begins with the
    // separator.
    Text text =
        top == 0 ? u"0" : run(top, [&](std::size_t i) { return bits.IntegerBit(top - 1 - i); });
    if (bits.FractionBits() != 0) {
        text += kSeparator;
        text += run(bits.FractionBits(), [&](std::size_t i) { return bits.FractionBit(i); });
    }
    return text;
}

// Goes through base 2 in up to two blocks: digits to bits, unless the source is binary, and bits
// to digits, unless the target is. Equal bases, a base that is not a power of two or an invalid
// digit give false before anything is added to the sheet.
bool Builder::BitGroups() {
    const Base from = e_.oldBase;
    const Base to = e_.newBase;
    const unsigned fromBits = BitsPerDigit(from);
    const unsigned toBits = BitsPerDigit(to);
    const NumberParts parts = SplitNumber(e_.number);
    if (fromBits == 0 || toBits == 0 || from == to || !AllDigitsBelow(parts.integer, from) ||
        !AllDigitsBelow(parts.fraction, from)) {
        return false;
    }
    const Bits bits(parts.integer, parts.fraction, fromBits);
    const Text binary = BinaryText(bits);

    if (from != 2) {
        Block block;
        block.title = Title("Из " + BaseName(from) + " в 2: каждая цифра — " +
                            std::to_string(fromBits) + " двоичные цифры");
        const auto putDigit = [&](TextView digits) {
            // The view is captured by value, because the parameter of the outer lambda is gone by
            // the time PutRow calls the inner one.
            return [&, digits](std::size_t i, int column) {
                const auto value = static_cast<unsigned>(DigitValue(digits[i]));
                std::string group;
                // Goes from the highest bit down through the full width, so leading zeros are
                // kept: 1 in base 16 gives 0001. Without them the groups joined together would
                // make a different number.
                for (unsigned b = fromBits; b-- > 0;) {
                    group.push_back(((value >> b) & 1U) != 0 ? '1' : '0');
                }
                Put(block, TextCell(0, column, Text(1, digits[i]), Align::Center));
                Put(block, TextCell(1, column, FromAscii(group), Align::Center, Tone::Read));
            };
        };
        int column = PutRow(block, parts.integer.size(), 0, putDigit(parts.integer));
        if (!parts.fraction.empty()) {
            // Both separators share one column; it moves on only after the second.
            Put(block, TextCell(0, column, Text(1, kSeparator), Align::Center));
            Put(block, TextCell(1, column++, Text(1, kSeparator), Align::Center));
            PutRow(block, parts.fraction.size(), column, putDigit(parts.fraction));
        }
        // The rule goes under the upper row across the whole block, so it waits until the last
        // digit has set block.columns.
        block.rules.push_back(Horizontal(0, 0, block.columns - 1));
        Runs why = Line("Основание " + BaseName(from) + " = 2");
        why.push_back(Super(std::to_string(fromBits)));
        AppendText(why, ToUtf8(u", поэтому каждую цифру заменяем её двоичной записью из " +
                               Number(fromBits) +
                               u" цифр, с нулями впереди. Нули в начале целой части и в конце "
                               u"дробной отбрасываем:"));
        block.lines.push_back(std::move(why));
        Runs result;
        AppendNumber(result, SourceText(e_), from);
        AppendText(result, " = ");
        AppendNumber(result, binary, 2);
        block.lines.push_back(std::move(result));
        sheet_.blocks.push_back(std::move(block));
    }
    // The block above has already reached the binary number, so for a binary target there is
    // nothing left to regroup.
    if (to == 2) {
        return true;
    }

    Block block;
    block.title = Title("Из 2 в " + BaseName(to) + ": группы по " + std::to_string(toBits) +
                        " двоичные цифры");
    // Rounds up, so bits that do not fill a group still get one: 5 bits in groups of 3 make (5 +
    // 2) / 3 = 2 groups.
    const std::size_t integerGroups = (bits.IntegerBits() + toBits - 1) / toBits;
    const std::size_t fractionGroups = (bits.FractionBits() + toBits - 1) / toBits;
    const auto putGroup = [&](bool integer, std::size_t count) {
        return [&, integer, count](std::size_t i, int column) {
            std::string group;
            unsigned value = 0;
            for (unsigned b = 0; b < toBits; ++b) {
                // Integer groups are lined up on the separator, so a short one gets its zeros in
                // front; fraction groups start at the separator and get theirs at the end. 11010
                // in groups of 3 reads 011 and 010, the digits 3 and 2 in base 8, and a fraction
                // of the single bit 1 reads 100, the digit 4.
                const int bit = integer ? bits.IntegerBit((count - 1 - i) * toBits + toBits - 1 - b)
                                        : bits.FractionBit(i * toBits + b);
                group.push_back(bit != 0 ? '1' : '0');
                value = value * 2 + static_cast<unsigned>(bit);
            }
            Put(block, TextCell(0, column, FromAscii(group), Align::Center));
            Put(block, TextCell(1, column,
                                Text(1, static_cast<char16_t>(DigitChar(static_cast<int>(value)))),
                                Align::Center, Tone::Read));
        };
    };
    int column = 0;
    // An integer part without bits makes no groups, so the 0 before the separator is put by hand.
    if (integerGroups == 0) {
        Put(block, TextCell(0, column, u"0", Align::Center));
        Put(block, TextCell(1, column++, u"0", Align::Center, Tone::Read));
    } else {
        column = PutRow(block, integerGroups, column, putGroup(true, integerGroups));
    }
    if (fractionGroups != 0) {
        Put(block, TextCell(0, column, Text(1, kSeparator), Align::Center));
        Put(block, TextCell(1, column++, Text(1, kSeparator), Align::Center));
        PutRow(block, fractionGroups, column, putGroup(false, fractionGroups));
    }
    block.rules.push_back(Horizontal(0, 0, block.columns - 1));
    block.lines.push_back(Line(ToUtf8(
        u"Делим двоичную запись на группы по " + Number(toBits) + u" цифры от " +
        Text(SeparatorGenitive(kSeparator)) +
        u" влево и вправо, крайние группы дополняем нулями и каждую группу заменяем цифрой:")));
    Runs result;
    AppendNumber(result, binary, 2);
    AppendText(result, " = ");
    // Between powers of two every fraction ends: its digits are the ones before a period.
    Text grouped = DigitRunText(e_.exact.integer, separator_);
    if (e_.exact.hasFraction) {
        grouped += kSeparator;
        grouped += DigitRunText(e_.exact.prePeriod, separator_);
    }
    AppendNumber(result, grouped, to);
    block.lines.push_back(std::move(result));
    if (integerGroups > kRowRun.limit || fractionGroups > kRowRun.limit) {
        block.lines.push_back(Line(ToUtf8(u"Групп " + Number(integerGroups + fractionGroups) +
                                          u": показаны первые и последние " + Number(kRowRun.ends) +
                                          u" каждой части.")));
    }
    sheet_.blocks.push_back(std::move(block));
    return true;
}

// ---- The answer -----------------------------------------------------------------------------

void Builder::Answer() {
    Block block;
    block.title = Title("Ответ");
    Runs answer;
    AppendNumber(answer, SourceText(e_), e_.oldBase);
    AppendText(answer, " = ");
    AppendNumber(answer, ShortNumberText(e_.result), e_.newBase);
    // The whole equality is one cell of mixed runs, marked with the Answer tone; the lines below
    // it add the exact form and the accuracy.
    Put(block, MakeCell(0, 0, std::move(answer), Align::Left, Tone::Answer));

    // The base follows the number, before the notes on the lengths of its long runs.
    const Text exactText = ExactText(e_);
    // Without notes find returns npos, and substr from there would throw; min turns it into the
    // text's length, so the second part is just empty.
    const std::size_t notes = std::min(exactText.find(u" — "), exactText.size());
    Runs exact = Line("Точная запись: ");
    AppendNumber(exact, exactText.substr(0, notes), e_.newBase);
    AppendText(exact, ToUtf8(exactText.substr(notes)));
    block.lines.push_back(std::move(exact));
    switch (e_.accuracy) {
    case Accuracy::Exact:
        block.lines.push_back(Line("Ответ точный."));
        break;
    case Accuracy::CutOff: {
        // A cut-off answer must come with a RadixWriting, otherwise std::get throws.
        const auto& radix = std::get<RadixWriting>(e_.writing);
        const auto written = static_cast<std::int64_t>(radix.multiplications.size());
        Runs line =
            Line(ToUtf8(u"Ответ обрезан: после запятой " +
                        CountOf(static_cast<std::uint64_t>(written), u"цифра", u"цифры", u"цифр") +
                        u", остальные отброшены без округления. Ошибка меньше "));
        // The digits dropped are together worth less than one unit of the last place written:
        // after 3 digits in base 2 the error is below 2⁻³ = 0,125. The line sets this power equal
        // to errorBound, so the two must agree.
        AppendPower(line, e_.newBase, -written);
        AppendText(line, " = " + ToUtf8(Decimal(e_.errorBound)) + ".");
        block.lines.push_back(std::move(line));
        break;
    }
    case Accuracy::Rounded: {
        // This case needs a DecimalWriting whose rounding is present, as it is read below without
        // a test.
        const auto& rounding = std::get<DecimalWriting>(e_.writing).rounding;
        Runs line =
            Line(ToUtf8(u"Ответ округлён до " + Number(kDecimalDigits) +
                        u" значащих цифр. Ошибка не больше 0" + Text(1, separator_) + u"5·"));
        line.push_back(Plain(std::string("10")));
        // The bound is half of this power of ten; the 0,5 is already written in the text before
        // it.
        line.push_back(Super(Signed(rounding->exponent - kDecimalDigits)));
        AppendText(line, ".");
        block.lines.push_back(std::move(line));
        break;
    }
    }
    sheet_.blocks.push_back(std::move(block));
}

Sheet Builder::Build() {
    // Kept for the end, as the line on the sign goes into the first block, and which block that is
    // depends on the route taken.
    const bool negative = sgn(e_.value) < 0;
    // Between two powers of two the digits are regrouped; every other pair goes through base
    // 10, in which a decimal number already stands.
    if (!BitGroups()) {
        if (e_.oldBase != kDecimalBase) {
            ExpandedForm();
        }
        // The kind of writing chooses the route out of base 10: repeated division and
        // multiplication for a RadixWriting, notes on the decimal form otherwise.
        if (const auto* radix = std::get_if<RadixWriting>(&e_.writing)) {
            DivisionLadder(*radix);
            if (e_.exact.hasFraction) {
                MultiplicationColumn(*radix);
            }
        } else {
            DecimalWritingBlock(std::get<DecimalWriting>(e_.writing));
        }
    }
    Answer();
    if (negative) {
        // There is always a first block, because Answer has just added one at the least.
        sheet_.blocks.front().lines.insert(
            sheet_.blocks.front().lines.begin(),
            Line("Число отрицательное: переводим его модуль, а минус ставим перед ответом."));
    }
    // A member is not moved out by a plain return, which would copy the sheet; after this the
    // builder's own sheet is left moved-from.
    return std::move(sheet_);
}

} // namespace

Sheet BuildSheet(const Explanation& explanation) {
    // The builder is a temporary, so its reference to the explanation is used only during this
    // call.
    return Builder(explanation).Build();
}

} // namespace radixel::sheet
