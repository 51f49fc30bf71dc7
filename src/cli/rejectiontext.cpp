#include "cli/rejectiontext.h"

#include "cli/options.h"
#include "engine/decimal.h"
#include "engine/inputrules.h"

#include <algorithm>
#include <cstddef>

namespace radixel::cli {

namespace {

// A number longer than this many characters is named by its beginning and "…", so that a
// message stays a line however long the number.
constexpr std::size_t kShownCharacters = 40;
constexpr std::size_t kShownWhenCut = 30;

// Where the character after the one at position starts: a byte that is no UTF-8 is a
// character of its own, as the message shows it.
std::size_t NextCharacter(std::string_view text, std::size_t position) {
    return position + std::max<std::size_t>(CharacterLength(text.substr(position)), 1);
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at = NextCharacter(text, at)) {
        ++count;
    }
    return count;
}

// The word after a number: 1 запятая, 2 запятые, 5 запятых.
std::string_view Plural(std::size_t n, std::string_view one, std::string_view few,
                        std::string_view many) {
    if (n % 10 == 1 && n % 100 != 11) {
        return one;
    }
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) {
        return few;
    }
    return many;
}

std::string Counted(std::size_t n, std::string_view one, std::string_view few,
                    std::string_view many) {
    static constexpr std::string_view kSmall[] = {"", "одна", "две", "три", "четыре"};
    const std::string count = n < std::size(kSmall) ? std::string(kSmall[n]) : std::to_string(n);
    return count + " " + std::string(Plural(n, one, few, many));
}

// The number in «», cut visibly when long.
std::string ShownNumber(std::string_view number) {
    if (CharacterCount(number) <= kShownCharacters) {
        return Quoted(number);
    }
    std::size_t end = 0;
    for (std::size_t i = 0; i < kShownWhenCut; ++i) {
        end = NextCharacter(number, end);
    }
    return Quoted(std::string(number.substr(0, end)) + "…");
}

bool IsWholeNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsReadableBase(std::string_view text) {
    return StrToInt(FromUtf8(text)).has_value();
}

std::string BaseText(Field field, std::string_view text) {
    const std::string which = field == Field::OldBase ? "основание " : "новое основание ";
    // A whole number beyond what the conversions read is as far out of range as 17 is.
    if (IsWholeNumber(text)) {
        return which + Quoted(text) + " должно быть от 2 до 16.";
    }
    return which + Quoted(text) + " — не целое число.";
}

// The first character the base has no digit for, named as a wrong digit or as no digit at all,
// each character checked by the command's own rule.
std::string DigitsText(std::string_view number, Base base) {
    const std::string shown = ShownNumber(number);
    for (std::size_t at = 0, index = 1; at < number.size(); ++index) {
        const std::size_t next = NextCharacter(number, at);
        const std::string_view character = number.substr(at, next - at);
        if (!CheckNumber(character, base)) {
            const std::string where = CharacterCount(number) > kShownCharacters
                                          ? " (знак " + std::to_string(index) + ")"
                                          : std::string();
            if (CheckNumber(character, kMaxBase)) {
                return "в числе " + shown + " цифра " + Quoted(character) + where +
                       " не меньше основания " + std::to_string(base) + ".";
            }
            return "в числе " + shown + " знак " + Quoted(character) + where + " — не цифра.";
        }
        at = next;
    }
    return "в числе " + shown + " есть знаки, которых нет в системе с основанием " +
           std::to_string(base) + ".";
}

std::string UnreadableNumberText(std::string_view number) {
    const auto commas = static_cast<std::size_t>(std::count(number.begin(), number.end(), ','));
    if (commas > 1) {
        return "в числе " + ShownNumber(number) + " " +
               Counted(commas, "запятая", "запятые", "запятых") + ".";
    }
    return "число " + ShownNumber(number) + " не удаётся прочитать.";
}

} // namespace

std::string BasesRejectionText(const Rejection& rejection, std::string_view oldBase,
                               std::string_view newBase) {
    switch (rejection.kind) {
    case Rejection::Kind::MissingInput:
        return oldBase.empty() ? "не указано ОСНОВАНИЕ: аргумент пуст."
                               : "не указано НОВОЕ_ОСНОВАНИЕ: аргумент пуст.";
    case Rejection::Kind::BaseOutOfRange:
    case Rejection::Kind::Unreadable:
    case Rejection::Kind::NumberDigits:
        break;
    }
    // Unreadable text names no field: the source base is read first.
    const Field field = rejection.field.value_or(
        rejection.kind == Rejection::Kind::Unreadable && IsReadableBase(oldBase) ? Field::NewBase
                                                                                 : Field::OldBase);
    return BaseText(field, field == Field::OldBase ? oldBase : newBase);
}

std::string NumberRejectionText(const Rejection& rejection, std::string_view number, Base base,
                                NumberSource source) {
    switch (rejection.kind) {
    case Rejection::Kind::MissingInput:
        return source == NumberSource::Line ? "в строке нет числа."
                                            : "не указано ЧИСЛО: аргумент пуст.";
    case Rejection::Kind::NumberDigits:
        return DigitsText(number, base);
    case Rejection::Kind::Unreadable:
        return UnreadableNumberText(number);
    case Rejection::Kind::BaseOutOfRange:
        break;
    }
    // The bases are checked before any number; this names what the command said all the same.
    return OneLine(ToUtf8(ShownMessage(rejection))) + ".";
}

} // namespace radixel::cli
