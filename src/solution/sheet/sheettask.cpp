/*
 * Builds the opening block of a sheet, which states the conversion asked for and outlines the
 * route to the answer. Task writes the statement, adds a note for a negative number, and ends with
 * the plan from RouteLine. The caller's bitGroups flag picks the plan: through binary by groups of
 * digits, or through decimal by expansion, division and multiplication. The small helpers supply
 * Russian word forms that fit the sentences around them.
 */
#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <array>
#include <string>

namespace radixel::sheet::detail {

namespace {

// The stems of the bases' adjectives, as the school names the systems: "двоичн" + "ой".
constexpr std::array<std::string_view, kMaxBase + 1> kSystemStems = {"",
                                                                     "",
                                                                     "двоичн",
                                                                     "троичн",
                                                                     "четверичн",
                                                                     "пятеричн",
                                                                     "шестеричн",
                                                                     "семеричн",
                                                                     "восьмеричн",
                                                                     "девятеричн",
                                                                     "десятичн",
                                                                     "одиннадцатеричн",
                                                                     "двенадцатеричн",
                                                                     "тринадцатеричн",
                                                                     "четырнадцатеричн",
                                                                     "пятнадцатеричн",
                                                                     "шестнадцатеричн"};

// The form after "из": base 2 gives "двоичной". The base indexes the table unchecked, so it must
// lie between 2 and kMaxBase; 0 and 1 have no stem.
std::string SystemGenitive(Base base) {
    return std::string(kSystemStems[base]) + "ой";
}

// The form after "в", as in "в двоичную".
std::string SystemAccusative(Base base) {
    return std::string(kSystemStems[base]) + "ую";
}

// The groups of binary digits one digit of the base takes, in the school's words.
std::string GroupWords(Base base) {
    // The phrases are in the instrumental case, to follow "каждую цифру заменяем". Everything but
    // 2 and 3 bits is worded as four, so base 2 must not come here; RouteLine calls this only for
    // an old base other than 2.
    switch (BitsPerDigit(base)) {
    case 2:
        return "парой двоичных цифр";
    case 3:
        return "триадой (тремя двоичными цифрами)";
    default:
        return "тетрадой (четырьмя двоичными цифрами)";
    }
}

// Stops before the exponent, which has to be a superscript run of its own; appendPower adds it, so
// base 8 reads "8 = 2³".
std::string PowerOfTwo(Base base) {
    return BaseName(base) + " = 2";
}

// The route the bases take, as one line: what the steps below do, in their order.
Runs RouteLine(const Explanation& e, bool bitGroups) {
    Runs line = Line("План: ");
    if (bitGroups) {
        const auto appendPower = [&](Base base) {
            AppendText(line, PowerOfTwo(base));
            line.push_back(Super(std::to_string(BitsPerDigit(base))));
        };
        AppendText(line, "оба основания — степени двойки (");
        // Base 2 needs no power and no step of its own, so each half of the sentence appears only
        // for a base other than 2, and the joining words only when both halves do. From 8 to 16
        // the brackets hold "8 = 2³, 16 = 2⁴"; from 2 to 16 just the second.
        if (e.oldBase != 2) {
            appendPower(e.oldBase);
        }
        if (e.oldBase != 2 && e.newBase != 2) {
            AppendText(line, ", ");
        }
        if (e.newBase != 2) {
            appendPower(e.newBase);
        }
        AppendText(line, "), поэтому переводим через двоичную систему без деления: ");
        if (e.oldBase != 2) {
            AppendText(line, "каждую цифру заменяем " + GroupWords(e.oldBase));
        }
        if (e.oldBase != 2 && e.newBase != 2) {
            AppendText(line, ", затем ");
        }
        if (e.newBase != 2) {
            AppendText(line, "двоичные цифры делим на группы и каждую группу заменяем цифрой");
        }
        AppendText(line, "; в конце ответ проверяем.");
        return line;
    }
    // While this stays empty, the number is already decimal; the checks below use that to choose
    // whether to join on to a first step.
    std::string route;
    if (e.oldBase != kDecimalBase) {
        route = "переводим число в десятичную систему развёрнутой записью";
    }
    if (e.newBase != kDecimalBase) {
        const std::string divisor = BaseName(e.newBase);
        // The condition is tested before anything is appended, and the whole joined phrase belongs
        // to its second branch. From 10 to 2 the plan starts straight with the division; from 3 to
        // 2 it first says ", затем из десятичной в двоичную: ".
        route +=
            route.empty() ? "" : ", затем из десятичной в " + SystemAccusative(e.newBase) + ": ";
        route += "целую часть делим на " + divisor + " уголком";
        if (e.exact.hasFraction) {
            route += ", дробную часть умножаем на " + divisor + " столбиком";
        }
    } else {
        route += route.empty() ? "записываем число так, как его пишет ответ"
                               : " и записываем его так, как его пишет ответ";
    }
    AppendText(line, route + "; в конце ответ проверяем.");
    return line;
}

} // namespace

void Task(SheetWriter& writer, bool bitGroups) {
    const Explanation& e = writer.Source();
    Block block;
    block.title = "Задача";
    block.lines.push_back(Line(u"Перевести число " + SourceText(e) + u" из " +
                               FromUtf8(SystemGenitive(e.oldBase)) + u" системы счисления в " +
                               FromUtf8(SystemAccusative(e.newBase)) + u"."));
    // Replaces the sentence just added, so it must come before any other line is pushed: back()
    // would then be a different line.
    if (e.oldBase == kDecimalBase && e.newBase == kDecimalBase) {
        block.lines.back() =
            Line(u"Записать десятичное число " + SourceText(e) + u" так, как его пишет ответ.");
    }
    // Zero counts as not negative and gets no note.
    if (sgn(e.value) < 0) {
        block.lines.push_back(
            Line("Число отрицательное: переводим его модуль, а минус ставим перед ответом."));
    }
    block.lines.push_back(RouteLine(e, bitGroups));
    writer.Add(std::move(block));
}

} // namespace radixel::sheet::detail
