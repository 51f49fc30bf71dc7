#pragma once

// The forms of the worked solution, one a unit, and what they write to; the builder chooses
// which of them a pair of bases takes. Internal to the builder.

#include "solution/explanation/explanation.h"
#include "solution/explanation/numbertext.h"
#include "solution/sheet/sheet.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheetcells.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace radixel::sheet::detail {

// The explanation a sheet is built from, the sheet so far and the number of its next step.
class SheetWriter {
public:
    SheetWriter(const Explanation& explanation, std::optional<StepMark> mark)
        : explanation_(explanation), mark_(mark),
          sourcePlaces_(DecimalPlacesOf(explanation.value.get_den())) {}

    const Explanation& Source() const { return explanation_; }
    // The sheet writes every number with the "," the fields type, whatever the locale writes in
    // a decimal result, so that one equation never mixes two separators.
    static constexpr char16_t Separator() { return kSeparator; }
    // Steps are numbered in the order they are added: "2. Ответ".
    std::string Title(std::string_view words) {
        return Typeset(std::to_string(section_++) + ". " + std::string(words));
    }
    static Text Decimal(const mpq_class& value) { return DecimalText(value, Separator()); }
    // The result as the sheet writes it: a decimal one with the sheet's separator. Not copied:
    // a result of four million binary digits is read by several steps.
    const Text& Result() const {
        if (explanation_.newBase != kDecimalBase) {
            return explanation_.result;
        }
        if (!decimalResult_) {
            decimalResult_ = FloatToStr(explanation_.value, Separator());
        }
        return *decimalResult_;
    }
    // The source's magnitude in decimal, worked out once for the steps and the check that write
    // it: for a number of a million digits it costs a division by a power of ten.
    const DecimalValue& SourceDecimal() {
        if (!sourceDecimal_) {
            sourceDecimal_ = DecimalOf(abs(explanation_.value), Separator(), sourcePlaces_);
        }
        return *sourceDecimal_;
    }
    // The decimal places of the source's denominator, found once for the source's decimal and
    // the multiplication column, whose rows mostly share it: for 10^1000000 they cost a power
    // of five.
    const std::optional<DecimalPlaces>& SourcePlaces() const { return sourcePlaces_; }
    // Whether the step is one a checked answer points at.
    bool Marked(StepMark::Kind kind, std::size_t index, bool fraction = false) const {
        return mark_ && mark_->Covers(kind, index, fraction);
    }
    // The cell, marked when its step is.
    Cell Mark(Cell cell, StepMark::Kind kind, std::size_t index, bool fraction = false) const {
        cell.marked = Marked(kind, index, fraction);
        return cell;
    }

    void Add(Block block) { sheet_.blocks.push_back(std::move(block)); }
    // A line under the last block.
    void AddLine(Runs line) { sheet_.blocks.back().lines.push_back(std::move(line)); }
    Sheet Take() { return std::move(sheet_); }

private:
    const Explanation& explanation_;
    std::optional<StepMark> mark_;
    std::optional<DecimalPlaces> sourcePlaces_;
    int section_ = 1;
    Sheet sheet_;
    std::optional<DecimalValue> sourceDecimal_;
    mutable std::optional<Text> decimalResult_;
};

// Into base 10: every digit times its place's power of the base (sheetexpanded.cpp).
void ExpandedForm(SheetWriter& writer);
// The sum of a reading's places, as lines of a formula: the number shown, its terms, their
// values where each is short, and the value: "1A,8₁₆ = 1·16¹ + 10·16⁰ + 8·16⁻¹ = 16 + 10 + 0,5 =
// 26,5₁₀". A long sum goes on over more lines, each repeating the sign it broke at.
std::vector<Runs> SumFormula(const Text& shown, Base base, const PlaceReading& reading,
                             const DecimalValue& value);
// What the sum leaves out, when it does: the zero terms, the terms between its ends.
std::vector<Runs> SumNotes(const PlaceSum& sum);
// The rounding to 15 significant digits and the exponent of a decimal result, when there is
// anything to say (sheetdecimal.cpp).
void DecimalWritingBlock(SheetWriter& writer, const DecimalWriting& writing);
// The integer part divided by the new base, quotients down a staircase (sheetladder.cpp).
void DivisionLadder(SheetWriter& writer);
// The fraction multiplied by the new base, digits left of a bar (sheetcolumn.cpp).
void MultiplicationColumn(SheetWriter& writer, const RadixWriting& writing);
// Between two powers of two: the digits regrouped through binary (sheetbits.cpp).
bool BitGroupsFit(const Explanation& explanation);
void BitGroups(SheetWriter& writer);
// The result beside the number, its exact value and how far it lies from it (sheetanswer.cpp).
void Answer(SheetWriter& writer);
// The bound of an inexact result's error: "меньше 2⁻⁶ = 0,015625", "не больше 0,5·10⁻¹⁴".
void AppendBound(Runs& runs, const Explanation& explanation);
// The task in the school's words and the route the steps take, by the bit groups or not
// (sheettask.cpp).
void Task(SheetWriter& writer, bool bitGroups);
// The answer taken back into base 10 by its expanded form and set beside the source: equal, or
// different by no more than the bound (sheetcheck.cpp). expandedAbove: a step has already
// written the source's value in base 10.
void Check(SheetWriter& writer, bool expandedAbove);

} // namespace radixel::sheet::detail
