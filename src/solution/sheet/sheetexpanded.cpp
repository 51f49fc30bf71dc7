#include "engine/exact.h"
#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace radixel::sheet::detail {

namespace {

// Terms are worked out only where each comes to a short decimal.
constexpr std::int64_t kMaxWorkedPlace = 16;
constexpr std::size_t kMaxWorkedTerm = 24;
// Pieces of one line of a formula (the number, terms, values); a longer one goes on over more
// lines.
constexpr std::size_t kPiecesPerLine = 9;

constexpr std::string_view kTimes = "·";
// Before a sign a line is never broken: a break comes after it, and the next line repeats it.
constexpr std::string_view kNoBreak = "\u00A0";

// Puts the digits of one part of the number on the row, with their places above; a long part
// keeps its ends, as the reading does; first is the index of its first digit in the number, by
// which a step is marked. Returns the next free column.
int PutDigitRow(Block& block, const SheetWriter& writer, const StepList<PlaceTerm>& terms,
                std::size_t first, int column) {
    std::size_t next = 0;
    const auto kind = StepMark::Kind::Term;
    for (const PlaceTerm& term : terms.shown) {
        if (term.index != next) {
            Put(block, TextCell(1, column++, Text(kEllipsis), Align::Center, Tone::Muted));
        }
        Put(block, writer.Mark(TextCell(0, column, FromUtf8(Signed(term.place)), Align::Center,
                                        Tone::Muted),
                               kind, first + term.index));
        Put(block, writer.Mark(TextCell(1, column++, Text(1, static_cast<char16_t>(term.digitChar)),
                                        Align::Center),
                               kind, first + term.index));
        next = term.index + 1;
    }
    return column;
}

// A formula written a line at a time, as the school breaks one: after kPiecesPerLine pieces the
// line ends with the sign and the next one starts with it again. Counted in pieces, not
// characters, so that numbers of as many digits break alike.
class Formula {
public:
    explicit Formula(const Runs& first) { Append(first); }

    // One side of an equation after "=", its pieces joined by "+"; a side that does not fit
    // what is left of the line starts on the next one.
    void JoinSide(const std::vector<Runs>& side) {
        for (std::size_t i = 0; i < side.size(); ++i) {
            const bool fits =
                pieces_ + side.size() <= kPiecesPerLine || side.size() > kPiecesPerLine;
            Join(i == 0 ? "=" : "+", side[i], i == 0 && !fits);
        }
    }

    void Join(std::string_view sign, const Runs& piece, bool breakBefore = false) {
        AppendText(lines_.back(), std::string(kNoBreak) + std::string(sign));
        if (pieces_ == kPiecesPerLine || breakBefore) {
            lines_.emplace_back();
            AppendText(lines_.back(), sign);
            pieces_ = 0;
        }
        AppendText(lines_.back(), " ");
        Append(piece);
    }

    std::vector<Runs> Take() { return std::move(lines_); }

private:
    void Append(const Runs& piece) {
        for (const Run& run : piece) {
            if (run.script == Script::Normal) {
                AppendText(lines_.back(), run.text);
            } else {
                lines_.back().push_back(run);
            }
        }
        ++pieces_;
    }

    std::vector<Runs> lines_ = std::vector<Runs>(1);
    std::size_t pieces_ = 0;
};

} // namespace

std::vector<Runs> SumFormula(const Text& shown, Base base, const PlaceReading& reading,
                             const DecimalValue& decimal) {
    const PlaceSum& sum = reading.sum;
    std::vector<Runs> terms;
    std::vector<Runs> values;
    bool workedOut = true;
    const auto addTerms = [&](const std::vector<PlaceTerm>& list) {
        for (const PlaceTerm& term : list) {
            Runs piece = Line(std::to_string(term.digit) + std::string(kTimes));
            AppendPower(piece, base, term.place);
            terms.push_back(std::move(piece));
            if (workedOut && std::abs(term.place) <= kMaxWorkedPlace) {
                const Text worked =
                    SheetWriter::Decimal(term.digit * SignedPower(base, term.place));
                workedOut = worked.size() <= kMaxWorkedTerm;
                values.push_back(Line(worked));
            } else {
                workedOut = false;
            }
        }
    };
    addTerms(sum.head);
    if (!sum.tail.empty()) {
        terms.push_back(Line("…"));
        workedOut = false;
        addTerms(sum.tail);
    }
    if (sum.head.empty()) {
        terms.push_back(Line("0"));
        workedOut = false;
    }

    Runs number;
    AppendNumber(number, shown, base);
    Formula formula(number);
    formula.JoinSide(terms);
    if (workedOut && sum.head.size() > 1) {
        formula.JoinSide(values);
    }
    Runs result;
    if (decimal.form == DecimalForm::Common) {
        AppendText(result, decimal.text);
    } else {
        AppendNumber(result, decimal.text, kDecimalBase);
    }
    formula.Join(decimal.form == DecimalForm::Approximate ? "≈" : "=", result);
    return formula.Take();
}

std::vector<Runs> SumNotes(const PlaceSum& sum) {
    std::vector<Runs> notes;
    if (sum.zerosDropped && sum.zeros != 0) {
        notes.push_back(Line(u"Нулевые слагаемые (их " + Number(sum.zeros) + u") не пишем."));
    }
    if (sum.leftOut != 0) {
        notes.push_back(Line(u"Вместо «…» — ещё " +
                             CountOf(sum.leftOut, u"ненулевое слагаемое", u"ненулевых слагаемых",
                                     u"ненулевых слагаемых") +
                             u"."));
    }
    return notes;
}

void ExpandedForm(SheetWriter& writer) {
    const Explanation& e = writer.Source();
    const PlaceReading& reading = *e.reading;
    Block block;
    const Base base = e.oldBase;
    block.title = writer.Title("Перевод в десятичную систему: развёрнутая запись");

    int column = PutDigitRow(block, writer, reading.integerTerms, 0, 0);
    if (reading.fractionTerms.total != 0) {
        Put(block, TextCell(1, column++, Text(1, kSeparator), Align::Center));
        PutDigitRow(block, writer, reading.fractionTerms, reading.integerTerms.total, column);
    }

    const std::uint64_t digits = reading.integerTerms.total + reading.fractionTerms.total;
    if (digits == 0) {
        // A lone separator has no digit to take a place: its value is 0.
        Runs line = Line("В записи числа нет ни одной цифры, поэтому оно равно нулю: ");
        AppendNumber(line, SourceText(e), base);
        AppendText(line, " = ");
        AppendNumber(line, u"0", kDecimalBase);
        AppendText(line, ".");
        block.lines.push_back(std::move(line));
        writer.Add(std::move(block));
        return;
    }
    block.lines.push_back(Line(u"Над каждой цифрой — номер её разряда: 0 у последней цифры "
                               u"целой части, −1, −2 и так далее после " +
                               Text(kSeparatorGenitive) + u". Каждую цифру умножаем на " +
                               FromAscii(BaseName(base)) +
                               u" в степени номера разряда и всё складываем:"));
    for (Runs& line : SumFormula(SourceMagnitude(e), base, reading, writer.SourceDecimal())) {
        block.lines.push_back(std::move(line));
    }
    for (Runs& note : SumNotes(reading.sum)) {
        block.lines.push_back(std::move(note));
    }
    if (!kStepRun.Whole(reading.integerTerms.total) ||
        !kStepRun.Whole(reading.fractionTerms.total)) {
        block.lines.push_back(Line(u"В записи " + CountOf(digits, u"цифра", u"цифры", u"цифр") +
                                   u": показаны первые и последние " + Number(kStepRun.ends) +
                                   u" цифр каждой части."));
    }
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
