/*
 * Renders a finished Explanation as Russian text; the conversion itself is already done. StepLines
 * builds the worked solution by handing one Lines collector from section to section, so the order
 * of the calls is the order of the text, and StepsText joins those lines. The writing variant
 * picks the path: divisions and multiplications for a RadixWriting, a rounding account for a
 * DecimalWriting. ExactText and SummaryLine both start from ExpansionText, with different length
 * limits, and add notes on what was shortened and how accurate the result is.
 */
#include "engine/explaintext.h"

#include "engine/exact.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <string>

namespace radixel {

namespace {

constexpr TextView kIndent = u"   ";

// Collects the output in order. Add writes a line at the margin, for headings and conclusions,
// while Step indents a line that belongs to the heading before it.
class Lines {
public:
    void Add(Text line) { lines_.push_back(std::move(line)); }
    void Step(const Text& line) { lines_.push_back(Text(kIndent) + line); }
    void Gap(std::size_t count, TextView one, TextView few, TextView many) {
        Step(u"… ещё " + CountOf(count, one, few, many) + u" …");
    }
    // Moves the lines out, so it is called once, when everything has been added.
    std::vector<Text> Take() { return std::move(lines_); }

private:
    std::vector<Text> lines_;
};

// A gap line wherever a summarised list skips steps.
template <typename Step, typename Write>
void AddSteps(Lines& lines, const StepList<Step>& steps, TextView one, TextView few, TextView many,
              Write write) {
    // The index the next shown step would have if nothing were skipped. With indexes 0, 1, 2, 97,
    // 98, 99 shown, next is 3 when 97 arrives, and the gap line counts 97 - 3 = 94 steps. Indexes
    // must ascend, since the subtraction is unsigned and would wrap. Steps missing after the last
    // shown one get no gap line, so a shortened list has to keep its final step.
    std::size_t next = 0;
    for (const Step& step : steps.shown) {
        if (step.index != next) {
            lines.Gap(step.index - next, one, few, many);
        }
        write(step);
        next = step.index + 1;
    }
}

Text SectionStart(int section) {
    return Number(static_cast<std::uint64_t>(section)) + u". ";
}

// "10^-8", the writer's threshold.
Text ThresholdText() {
    // The constant holds the exponent without its sign; the minus is part of the literal.
    return u"10^-" + Number(kFractionCutExponent);
}

// ---- The exact value ------------------------------------------------------------------------

Text RunText(const DigitRun& run, std::size_t limit) {
    // The second number is capped at half the limit, so two pieces of that size together never
    // exceed the limit, even when the limit is smaller than kRunEnds suggests.
    return RunDigits(run, {limit, std::min(kRunEnds, limit / 2)});
}

Text PeriodText(const Expansion& expansion, std::size_t limit) {
    const DigitRun& period = expansion.period;
    // All three conditions are needed before the brackets may close without an ellipsis: a head
    // that fits the limit can still be just the beginning of a period whose length is unknown or
    // whose run is incomplete.
    if (expansion.periodLengthKnown && period.Complete() && period.head.size() <= limit) {
        return u"(" + FromAscii(period.head) + u")";
    }
    return u"(" + FromAscii(period.head.substr(0, std::min(kRunEnds, limit / 2))) +
           Text(kEllipsis) + u")";
}

// The exact value is written with the separator of the result it explains.
char16_t SeparatorOf(const Explanation& explanation) {
    // Only a decimal result follows the separator chosen for the explanation; a result in another
    // base uses the fixed kSeparator.
    return std::holds_alternative<DecimalWriting>(explanation.writing)
               ? explanation.decimalSeparator
               : kSeparator;
}

// Puts the exact value together as sign, integer part, separator, digits before the period and the
// period in brackets. The integer limit also governs the digits before the period; the period has
// its own. In base 10, 1/6 becomes 0, the separator, 1 and (6), while 1/3 has no digits before the
// period and goes straight to (3).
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

// Both forms are phrased to follow the word "период", so callers can append them directly. When
// the length is unknown, all that can be said is that it exceeds kMaxExpansionShown.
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

// ---- The steps ------------------------------------------------------------------------------

void AddReading(Lines& lines, const Explanation& explanation, int section) {
    const char16_t separator = explanation.decimalSeparator;
    // With no reading there are no place weights to explain, so the section is a single line
    // stating the value.
    if (!explanation.reading) {
        lines.Add(SectionStart(section) + u"Число записано в десятичной системе, его значение " +
                  DecimalText(explanation.value, separator) + u".");
        return;
    }
    const PlaceReading& reading = *explanation.reading;
    const Base base = explanation.oldBase;
    lines.Add(SectionStart(section) +
              u"Переводим число в десятичную систему: каждую цифру умножаем на её разрядный "
              u"вес (основание " +
              Number(base) + u" в степени номера разряда) и складываем.");
    const auto writeTerm = [&](const PlaceTerm& term) {
        // The weight is an exact rational because places after the point are negative: C at place
        // -1 in base 16 contributes 12 · 1/16 = 0.75 with no rounding.
        const mpq_class weight = SignedPower(base, term.place);
        Text digit(1, static_cast<char16_t>(term.digitChar));
        // A letter digit is followed by its value, since the product uses that value: F at place 1
        // in base 16 is shown as F(15) and gives 15 · 16 = 240.
        if (term.digit >= 10) {
            digit += u"(" + Number(static_cast<std::uint64_t>(term.digit)) + u")";
        }
        lines.Step(digit + u" · " + PowerText(base, term.place) + u" = " +
                   DecimalText(weight * term.digit, separator));
    };
    if (reading.integerTerms.total == 0) {
        lines.Step(u"Целой части нет, она равна 0.");
    } else {
        lines.Step(u"Целая часть:");
        AddSteps(lines, reading.integerTerms, u"разряд", u"разряда", u"разрядов", writeTerm);
        // The sum is taken from the explanation and not added up from the printed terms, so it
        // stays right when AddSteps leaves terms out.
        lines.Step(u"Сумма: " + DecimalText(mpq_class(explanation.integerPart), separator));
    }
    if (reading.fractionTerms.total != 0) {
        lines.Step(u"Дробная часть:");
        AddSteps(lines, reading.fractionTerms, u"разряд", u"разряда", u"разрядов", writeTerm);
        lines.Step(u"Сумма: " + DecimalText(explanation.fractionPart, separator));
    }
    lines.Step(u"Значение числа: " + DecimalText(explanation.value, separator));
}

void AddDivisions(Lines& lines, const Explanation& explanation, const RadixWriting& writing,
                  int section) {
    const Base base = explanation.newBase;
    const mpz_class& whole = explanation.integerPart;
    // Zero needs no division, and returning here also avoids announcing a list of remainders that
    // would be empty.
    if (whole == 0) {
        lines.Add(SectionStart(section) + u"Целая часть равна 0, в новой системе она тоже 0.");
        return;
    }
    lines.Add(SectionStart(section) + u"Целая часть " + ShortDigits(whole.get_str()) +
              u": делим на основание " + Number(base) +
              u", пока частное не станет равным 0. Остатки — цифры целой части.");
    AddSteps(lines, writing.divisions, u"деление", u"деления", u"делений",
             [&](const DivisionStep& step) {
                 lines.Step(ShortDigits(step.dividend.get_str()) + u" : " + Number(base) + u" = " +
                            ShortDigits(step.quotient.get_str()) + u", остаток " +
                            DigitName(step.remainder));
             });
    // Each remainder is the next digit from the right. For 13 in base 2 the remainders are 1, 0,
    // 1, 1, read backwards as 1101. The digits come from the exact expansion because the printed
    // divisions may have gaps.
    lines.Step(u"Остатки читаем от последнего к первому: " +
               RunText(explanation.exact.integer, kMaxExpansionShown));
}

void AddMultiplications(Lines& lines, const Explanation& explanation, const RadixWriting& writing,
                        int section) {
    const Base base = explanation.newBase;
    const char16_t separator = explanation.decimalSeparator;
    lines.Add(SectionStart(section) + u"Дробная часть " +
              DecimalText(explanation.fractionPart, separator) +
              u": умножаем дробную часть на основание " + Number(base) +
              u". Целая часть произведения — очередная цифра после запятой, дробная часть идёт "
              u"в следующий шаг.");
    // Gathers the digits as they are produced, already in reading order, unlike the remainders of
    // the divisions. For 0.375 in base 2 the products 0.75, 1.5 and 1 give 0, 1, 1. Every
    // multiplication is printed here, with no gap lines.
    std::string digits;
    for (const MultiplicationStep& step : writing.multiplications) {
        lines.Step(DecimalText(step.fraction, separator) + u" · " + Number(base) + u" = " +
                   DecimalText(step.product, separator) + u" → цифра " + DigitName(step.digit));
        digits.push_back(DigitChar(step.digit));
    }
    switch (writing.stop) {
    case FractionStop::NothingLeft:
        lines.Step(u"Дробная часть стала равна 0: перевод закончен.");
        break;
    case FractionStop::Threshold:
        // Without any digits the fraction was already at or below the threshold before the first
        // multiplication, so it is not described as what remained.
        lines.Step((digits.empty() ? u"Дробная часть " : u"Осталась дробная часть ") +
                   DecimalText(writing.fractionLeft, separator) + u", это не больше " +
                   ThresholdText() + u": дальше цифры не пишем.");
        break;
    case FractionStop::DigitLimit:
        lines.Step(u"Записано " + Number(kMaxFractionDigits) +
                   u" знаков после запятой: дальше цифры не пишем (отбрасываем, а не "
                   u"округляем).");
        break;
    }
    // A fraction dropped before the first step has no digits to list.
    if (!digits.empty()) {
        lines.Step(u"Цифры после запятой по порядку: " + FromAscii(digits));
    }
}

void AddDecimalWriting(Lines& lines, const Explanation& explanation, const DecimalWriting& writing,
                       int section) {
    lines.Add(SectionStart(section) + u"Десятичная запись значения: " + ExactText(explanation) +
              u".");
    // Without a rounding record there are no significant digits to discuss, and the exact value
    // above is the whole section.
    if (!writing.rounding) {
        return;
    }
    const DecimalRounding& rounding = *writing.rounding;
    if (rounding.exact) {
        lines.Step(u"Значащих цифр не больше " + Number(kDecimalDigits) +
                   u", все они идут в результат.");
    } else {
        const Text deciding(1, static_cast<char16_t>(rounding.deciding));
        // The leading digits are shown before rounding and the final digits after it, so the
        // reader sees what the deciding digit changed. The ordinals 15 and 16 are fixed in the
        // wording here and in AccuracyLine, and must be changed together with kDecimalDigits.
        lines.Step(u"В результат идут " + Number(kDecimalDigits) + u" значащих цифр: " +
                   FromAscii(rounding.leading) + u"; 16-я цифра " + deciding +
                   (rounding.roundedUp ? u" ≥ 5, поэтому 15-ю цифру увеличиваем на 1: "
                                       : u" < 5, поэтому её и все следующие цифры отбрасываем: ") +
                   FromAscii(rounding.digits) + u".");
    }
    // Searching for E works because this function handles decimal results only; in base 16 an E
    // could be an ordinary digit. The part after E is copied as it stands, so 1.5E20 is explained
    // as 1.5 · 10^20.
    const std::size_t e = explanation.result.find(u'E');
    if (e != Text::npos) {
        lines.Step(u"Число очень большое или очень маленькое, поэтому пишем его в "
                   u"экспоненциальной форме: " +
                   explanation.result.substr(0, e) + u" · 10^" + explanation.result.substr(e + 1) +
                   u" = " + explanation.result + u".");
    }
}

// Adds one line on the kind of fraction, separating a period that starts right after the point
// from one with digits before it. An integer gets no line.
void AddExpansionShape(Lines& lines, const Expansion& expansion) {
    if (expansion.Periodic()) {
        const mpz_class& pre = expansion.prePeriod.length;
        Text line = u"Дробь периодическая: период " + PeriodText(expansion, kMaxPeriodShown) +
                    u" " + PeriodLengthText(expansion);
        if (pre == 0) {
            line += u", он начинается сразу после запятой.";
        } else {
            line += u", до периода " + CountText(pre) + u" " +
                    Text(Plural(pre, u"знак", u"знака", u"знаков")) + u" после запятой.";
        }
        lines.Step(line);
    } else if (expansion.hasFraction) {
        lines.Step(u"Дробь конечная: " + CountText(expansion.prePeriod.length) + u" " +
                   Text(Plural(expansion.prePeriod.length, u"знак", u"знака", u"знаков")) +
                   u" после запятой.");
    }
}

// How far a result written in another base than 10 lies from the exact value.
Text AccuracyLine(const Explanation& explanation, const RadixWriting& writing) {
    if (explanation.accuracy == Accuracy::Exact) {
        return u"Результат точный.";
    }
    // The number of multiplications is the number of fraction digits written, so the last digit is
    // worth base^-k. It is made signed before negation because negating an unsigned size would
    // wrap. For 0.1 in base 2 cut after four digits, the result is 0.0001, or 0.0625, and the
    // difference 0.0375 is less than 2^-4 = 0.0625.
    const auto k = static_cast<std::int64_t>(writing.multiplications.size());
    const Text unit = PowerText(explanation.newBase, -k);
    Text line = u"Результат обрезан после " + Number(writing.multiplications.size()) + u" " +
                Text(SignsGenitive(CountAsMpz(writing.multiplications.size()))) +
                (explanation.exact.negative ? u" дробной части: по модулю он меньше"
                                            : u" дробной части: он меньше") +
                u" точного значения, и разница меньше единицы последнего знака, " + unit + u" = " +
                DecimalText(explanation.errorBound, explanation.decimalSeparator) + u".";
    if (writing.stop == FractionStop::Threshold) {
        // After k multiplications the remaining fraction has been scaled up by base^k, so the real
        // difference is that fraction times the unit. A remainder within the threshold therefore
        // bounds the difference by the threshold times the unit.
        line += u" Более того, разница не больше " + ThresholdText() + u" · " + unit + u".";
    }
    return line;
}

// How far a decimal result lies from the exact value.
Text AccuracyLine(const Explanation& explanation, const DecimalWriting& writing) {
    // The test for a missing rounding record also protects the dereference of it below.
    if (explanation.accuracy == Accuracy::Exact || !writing.rounding) {
        return u"Результат точный.";
    }
    // The bound relies on the exponent being the one that puts the value just below 10^exponent:
    // 123.45 has exponent 3, so its 15th digit stands at 10^(3 - 15) = 10^-12, and rounding errs
    // by at most half of that.
    return u"Результат округлён до " + Number(kDecimalDigits) +
           u" значащих цифр: разница с точным значением не больше половины единицы "
           u"15-й значащей цифры, 0" +
           Text(1, explanation.decimalSeparator) + u"5 · 10^" +
           IntToStr(writing.rounding->exponent - kDecimalDigits) + u".";
}

void AddExactness(Lines& lines, const Explanation& explanation) {
    lines.Add(u"Точная запись: " + ExactText(explanation));
    AddExpansionShape(lines, explanation.exact);
    // The visit selects the AccuracyLine overload by the kind of writing. A new alternative of the
    // variant needs an overload here and one of AccuracyWords, as well as a branch in StepLines,
    // whose else takes DecimalWriting for granted.
    lines.Add(std::visit([&](const auto& writing) { return AccuracyLine(explanation, writing); },
                         explanation.writing));
}

// ---- The tooltip ----------------------------------------------------------------------------

Text AccuracyWords(const Explanation& explanation, const RadixWriting& writing) {
    if (explanation.accuracy == Accuracy::Exact) {
        return u"точно";
    }
    return u"обрезано после " + Number(writing.multiplications.size()) + u" " +
           Text(SignsGenitive(CountAsMpz(writing.multiplications.size())));
}

// The writing is unused, but its type selects this overload in SummaryLine.
Text AccuracyWords(const Explanation& explanation, const DecimalWriting&) {
    if (explanation.accuracy == Accuracy::Exact) {
        return u"точно";
    }
    return u"округлено до " + Number(kDecimalDigits) + u" значащих цифр";
}

} // namespace

std::vector<Text> StepLines(const Explanation& explanation) {
    Lines lines;
    lines.Add(u"Перевод числа " + ShortNumberText(explanation.number) +
              u" из системы счисления с основанием " + Number(explanation.oldBase) +
              u" в систему с основанием " + Number(explanation.newBase) + u".");
    if (sgn(explanation.value) < 0) {
        lines.Add(u"Число отрицательное: переводим его модуль и ставим перед ним минус.");
    }
    // Numbers are handed out as sections are written, so skipping the multiplications for a value
    // without a fraction leaves no hole in the numbering. The result and the accuracy lines after
    // them are not numbered.
    int section = 1;
    AddReading(lines, explanation, section++);
    if (const auto* radix = std::get_if<RadixWriting>(&explanation.writing)) {
        AddDivisions(lines, explanation, *radix, section++);
        if (explanation.exact.hasFraction) {
            AddMultiplications(lines, explanation, *radix, section++);
        }
    } else {
        AddDecimalWriting(lines, explanation, std::get<DecimalWriting>(explanation.writing),
                          section++);
    }
    lines.Add(u"Результат: " + explanation.result);
    AddExactness(lines, explanation);
    return lines.Take();
}

// Every line ends with a line break, the last one included.
Text StepsText(const Explanation& explanation) {
    Text text;
    for (const Text& line : StepLines(explanation)) {
        text += line;
        text += u'\n';
    }
    return text;
}

// Follows the digits with the full lengths of whatever was abbreviated, so that an ellipsis never
// hides how long a part is. The first note is set off by a dash and later ones by commas; if
// nothing was shortened, only the digits are returned.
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

// Uses the smaller role of kMaxPeriodShown for the integer part as well, to keep the tooltip to
// one line. The period is repeated at the end, as digits when it can be shown whole and as a
// length otherwise: 1/3 in base 10 ends with "период 3".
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
