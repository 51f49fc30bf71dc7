/*
 * Writes a conversion's exact value and its tooltip line as Russian text. ExpansionText assembles
 * the digits for both uses, shortening long runs to the limits it is given. ExactText adds the
 * notes on lengths that the shortened digits do not show, while SummaryLine uses tighter limits
 * and adds the accuracy and the period.
 */
#include "solution/explanation/explaintext.h"

#include "engine/exact.h"
#include "solution/explanation/numbertext.h"

#include <algorithm>
#include <vector>

namespace radixel {

namespace {

// ---- The exact value ------------------------------------------------------------------------

Text RunText(const DigitRun& run, std::size_t limit) {
    // The number of end digits is held to half the limit, so two ends together do not exceed it.
    return RunDigits(run, {limit, std::min(kRunEnds, limit / 2)});
}

// The period is closed without an ellipsis only when its length is known, the run holds all of it
// and it fits the limit. Otherwise just its beginning is written, followed by the ellipsis inside
// the brackets.
Text PeriodText(const Expansion& expansion, std::size_t limit) {
    const DigitRun& period = expansion.period;
    if (expansion.periodLengthKnown && period.Complete() && period.head.size() <= limit) {
        return u"(" + FromAscii(period.head) + u")";
    }
    return u"(" + FromAscii(period.head.substr(0, std::min(kRunEnds, limit / 2))) +
           Text(kEllipsis) + u")";
}

// The exact value is written with the separator of the result it explains.
char16_t SeparatorOf(const Explanation& explanation) {
    // A decimal result uses the separator stored in the explanation; other writings use the fixed
    // one.
    return std::holds_alternative<DecimalWriting>(explanation.writing)
               ? explanation.decimalSeparator
               : kSeparator;
}

// The part before the period shares the integer limit, while the period has its own. A whole
// number returns before the separator is added.
Text ExpansionText(const Explanation& explanation, std::size_t integerLimit,
                   std::size_t periodLimit, char16_t separator) {
    const Expansion& expansion = explanation.exact;
    Text text = expansion.negative ? u"-" : u"";
    text += RunText(expansion.integer, integerLimit);
    if (!expansion.hasFraction) {
        return text;
    }
    text += separator;
    // An empty run is skipped, so a period that starts at once follows the separator directly, as
    // in 0,(3).
    if (expansion.prePeriod.length != 0) {
        text += RunText(expansion.prePeriod, integerLimit);
    }
    if (expansion.Periodic()) {
        text += PeriodText(expansion, periodLimit);
    }
    return text;
}

// When the search for the period stopped without finding its length, the text can give only a
// lower bound.
Text PeriodLengthText(const Explanation& explanation) {
    if (!explanation.exact.periodLengthKnown) {
        return u"длиннее " + Number(kMaxExpansionShown) + u" цифр";
    }
    return u"из " + DigitsGenitive(explanation.periodLength);
}

// Decides whether the length must be told in words. The comparison is made in big integers because
// a period's length may not fit a machine integer.
bool PeriodShownWhole(const Expansion& expansion) {
    return expansion.periodLengthKnown && expansion.period.length <= CountAsMpz(kMaxPeriodShown);
}

// ---- The tooltip ----------------------------------------------------------------------------

Text AccuracyWords(const Explanation& explanation) {
    switch (explanation.accuracy) {
    case Accuracy::Exact:
        // Exact leaves the switch and gets the common return at the end.
        break;
    case Accuracy::CutOff:
        // The ladder does one multiplication for each fraction digit, so their number is the
        // number of digits kept. The writing must hold a RadixWriting here, or std::get throws.
        return u"обрезано после " +
               DigitsGenitive(
                   CountAsMpz(std::get<RadixWriting>(explanation.writing).multiplications.size()));
    case Accuracy::Rounded:
        return u"округлено до " + Number(kDecimalDigits) + u" значащих цифр";
    }
    return u"точно";
}

} // namespace

Text ExactDigits(const Explanation& explanation, char16_t separator) {
    return ExpansionText(explanation, kMaxExpansionShown, kMaxPeriodShown, separator);
}

// Gives lengths only for parts that are not shown in full, and returns an empty text when there
// are none, so ExactText can append it unconditionally.
Text ExactNotes(const Explanation& explanation) {
    const Expansion& expansion = explanation.exact;
    std::vector<Text> notes;
    if (!expansion.integer.Complete()) {
        notes.push_back(u"в целой части " + DigitCount(expansion.integer.length));
    }
    if (!expansion.prePeriod.Complete()) {
        // Without a period the same run is the whole fraction, hence the two wordings.
        notes.push_back((expansion.Periodic() ? u"до периода " : u"в дробной части ") +
                        DigitCount(expansion.prePeriod.length));
    }
    if (expansion.Periodic() && !PeriodShownWhole(expansion)) {
        notes.push_back(u"период " + PeriodLengthText(explanation));
    }
    Text text;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The dash sets the notes off from the number; later notes are joined by commas.
        text += (i == 0 ? u" — " : u", ") + notes[i];
    }
    return text;
}

Text ExactText(const Explanation& explanation) {
    return ExactDigits(explanation, SeparatorOf(explanation)) + ExactNotes(explanation);
}

Text SummaryLine(const Explanation& explanation) {
    const Expansion& expansion = explanation.exact;
    // The short period limit is used for the integer and fraction runs too, which keeps the
    // tooltip to one modest line.
    Text line =
        ExpansionText(explanation, kMaxPeriodShown, kMaxPeriodShown, SeparatorOf(explanation)) +
        u" — ";
    line += AccuracyWords(explanation);
    if (expansion.Periodic()) {
        // A short period is repeated digit by digit; for a longer one its length is given instead.
        if (PeriodShownWhole(expansion)) {
            line += u", период " + FromAscii(expansion.period.head);
        } else {
            line += u", период " + PeriodLengthText(explanation);
        }
    }
    return line;
}

} // namespace radixel
