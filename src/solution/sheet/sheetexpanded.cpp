#include "engine/exact.h"
#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace radixel::sheet::detail {

namespace {

// A number of up to this many digits has every term of its expanded form written, zeros too;
// a longer one only the terms that are not zero.
constexpr std::size_t kAllTermsUpTo = 16;
// Terms of an expanded form that are not zero, in one formula.
constexpr RunEnds kTermRun{12, 6};
// Terms are worked out only where each comes to a short decimal.
constexpr std::int64_t kMaxWorkedPlace = 16;
constexpr std::size_t kMaxWorkedTerm = 24;

constexpr std::string_view kTimes = "·";

struct Term {
    int digit;
    std::int64_t place;
};

// The digits of a number in its base with their places: the last integer digit has place 0.
class PlacedDigits {
public:
    explicit PlacedDigits(TextView number) : parts_(SplitNumber(number)) {}

    std::size_t Size() const { return parts_.integer.size() + parts_.fraction.size(); }
    char16_t Char(std::size_t i) const {
        return i < parts_.integer.size() ? parts_.integer[i]
                                         : parts_.fraction[i - parts_.integer.size()];
    }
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
int PutDigitRow(Block& block, const SheetWriter& writer, const PlacedDigits& digits,
                std::size_t first, std::size_t count, int column) {
    return PutRow(block, count, column, [&](std::size_t i, int at) {
        const Term term = digits.TermAt(first + i);
        const auto kind = StepMark::Kind::Term;
        Put(block,
            writer.Mark(TextCell(0, at, FromUtf8(Signed(term.place)), Align::Center, Tone::Muted),
                        kind, first + i));
        Put(block, writer.Mark(TextCell(1, at, Text(1, digits.Char(first + i)), Align::Center),
                               kind, first + i));
    });
}

// The terms a formula writes: every one of a short number, the ones that are not zero of a
// long one, and of those only the ends when they are too many. Found by scanning the digits,
// not by listing them all.
struct TermSelection {
    std::vector<Term> head;
    std::vector<Term> tail; // after the "…", empty when nothing is left out
    std::uint64_t zeros = 0;
    std::uint64_t leftOut = 0;
    bool zerosDropped = false;
};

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
    const auto keep = [&](std::size_t i) {
        return !selection.zerosDropped || digits.TermAt(i).digit != 0;
    };
    const std::size_t headCount = kTermRun.Whole(kept) ? kept : kTermRun.ends;
    for (std::size_t i = 0; i < size && selection.head.size() < headCount; ++i) {
        if (keep(i)) {
            selection.head.push_back(digits.TermAt(i));
        }
    }
    if (!kTermRun.Whole(kept)) {
        selection.leftOut = kTermRun.LeftOut(kept);
        for (std::size_t i = size; i-- > 0 && selection.tail.size() < kTermRun.ends;) {
            if (keep(i)) {
                selection.tail.insert(selection.tail.begin(), digits.TermAt(i));
            }
        }
    }
    return selection;
}

} // namespace

void ExpandedForm(SheetWriter& writer) {
    const Explanation& e = writer.Source();
    Block block;
    const Base base = e.oldBase;
    const PlacedDigits digits(e.number);
    const NumberParts& parts = digits.Parts();
    block.title = writer.Title("Перевод в десятичную систему: развёрнутая запись");

    int column = PutDigitRow(block, writer, digits, 0, parts.integer.size(), 0);
    if (!parts.fraction.empty()) {
        Put(block, TextCell(1, column++, Text(1, kSeparator), Align::Center));
        PutDigitRow(block, writer, digits, parts.integer.size(), parts.fraction.size(), column);
    }

    block.lines.push_back(
        Line(ToUtf8(u"Над каждой цифрой — номер её разряда: 0 у последней цифры "
                    u"целой части, −1, −2 … после " +
                    Text(SeparatorGenitive(kSeparator)) + u". Каждую цифру умножаем на " +
                    FromAscii(BaseName(base)) + u" в степени номера разряда и всё складываем:")));

    const TermSelection terms = SelectTerms(digits);
    Runs formula;
    AppendNumber(formula, SourceText(e), base);
    AppendText(formula, " = ");
    bool workedOut = true;
    std::vector<Text> values;
    bool first = true;
    const auto appendTerms = [&](const std::vector<Term>& list) {
        for (const Term& term : list) {
            AppendText(formula, first ? "" : " + ");
            first = false;
            AppendText(formula, std::to_string(term.digit) + std::string(kTimes));
            AppendPower(formula, base, term.place);
            if (workedOut && std::abs(term.place) <= kMaxWorkedPlace) {
                values.push_back(writer.Decimal(term.digit * SignedPower(base, term.place)));
                workedOut = values.back().size() <= kMaxWorkedTerm;
            } else {
                workedOut = false;
            }
        }
    };
    appendTerms(terms.head);
    if (!terms.tail.empty()) {
        AppendText(formula, " + …");
        appendTerms(terms.tail);
    }
    if (terms.head.empty()) {
        AppendText(formula, "0");
        workedOut = false;
    }
    if (workedOut && values.size() > 1) {
        AppendText(formula, " = ");
        for (std::size_t i = 0; i < values.size(); ++i) {
            AppendText(formula, (i == 0 ? "" : " + ") + ToUtf8(values[i]));
        }
    }
    AppendText(formula, " = ");
    AppendNumber(formula, writer.Decimal(abs(e.value)), kDecimalBase);
    block.lines.push_back(std::move(formula));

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
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
