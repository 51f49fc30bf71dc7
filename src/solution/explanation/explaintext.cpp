#include "solution/explanation/explaintext.h"

#include "engine/exact.h"
#include "solution/explanation/numbertext.h"

#include <algorithm>
#include <vector>

namespace radixel {

namespace {

// ---- The exact value ------------------------------------------------------------------------

Text RunText(const DigitRun& run, std::size_t limit) {
    return RunDigits(run, {limit, std::min(kRunEnds, limit / 2)});
}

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
    return std::holds_alternative<DecimalWriting>(explanation.writing)
               ? explanation.decimalSeparator
               : kSeparator;
}

Text ExpansionText(const Explanation& explanation, std::size_t integerLimit,
                   std::size_t periodLimit) {
    const Expansion& expansion = explanation.exact;
    Text text = expansion.negative ? u"-" : u"";
    text += RunText(expansion.integer, integerLimit);
    if (!expansion.hasFraction) {
        return text;
    }
    text += SeparatorOf(explanation);
    if (expansion.prePeriod.length != 0) {
        text += RunText(expansion.prePeriod, integerLimit);
    }
    if (expansion.Periodic()) {
        text += PeriodText(expansion, periodLimit);
    }
    return text;
}

Text PeriodLengthText(const Expansion& expansion) {
    if (!expansion.periodLengthKnown) {
        return u"длиннее " + Number(kMaxExpansionShown) + u" знаков";
    }
    return u"из " + CountText(expansion.period.length) + u" " +
           Text(SignsGenitive(expansion.period.length));
}

bool PeriodShownWhole(const Expansion& expansion) {
    return expansion.periodLengthKnown && expansion.period.length <= CountAsMpz(kMaxPeriodShown);
}

// ---- The tooltip ----------------------------------------------------------------------------

Text AccuracyWords(const Explanation& explanation, const RadixWriting& writing) {
    if (explanation.accuracy == Accuracy::Exact) {
        return u"точно";
    }
    return u"обрезано после " + Number(writing.multiplications.size()) + u" " +
           Text(SignsGenitive(CountAsMpz(writing.multiplications.size())));
}

Text AccuracyWords(const Explanation& explanation, const DecimalWriting&) {
    if (explanation.accuracy == Accuracy::Exact) {
        return u"точно";
    }
    return u"округлено до " + Number(kDecimalDigits) + u" значащих цифр";
}

} // namespace

Text ExactText(const Explanation& explanation) {
    const Expansion& expansion = explanation.exact;
    Text text = ExpansionText(explanation, kMaxExpansionShown, kMaxPeriodShown);
    std::vector<Text> notes;
    if (!expansion.integer.Complete()) {
        notes.push_back(u"в целой части " + CountText(expansion.integer.length) + u" " +
                        Text(Plural(expansion.integer.length, u"цифра", u"цифры", u"цифр")));
    }
    if (!expansion.prePeriod.Complete()) {
        notes.push_back(u"до периода " + CountText(expansion.prePeriod.length) + u" " +
                        Text(Plural(expansion.prePeriod.length, u"цифра", u"цифры", u"цифр")));
    }
    if (expansion.Periodic() && !PeriodShownWhole(expansion)) {
        notes.push_back(u"период " + PeriodLengthText(expansion));
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        text += (i == 0 ? u" — " : u", ") + notes[i];
    }
    return text;
}

Text SummaryLine(const Explanation& explanation) {
    const Expansion& expansion = explanation.exact;
    Text line = ExpansionText(explanation, kMaxPeriodShown, kMaxPeriodShown) + u" — ";
    line += std::visit([&](const auto& writing) { return AccuracyWords(explanation, writing); },
                       explanation.writing);
    if (expansion.Periodic()) {
        if (PeriodShownWhole(expansion)) {
            line += u", период " + FromAscii(expansion.period.head);
        } else {
            line += u", период " + PeriodLengthText(expansion);
        }
    }
    return line;
}

} // namespace radixel
