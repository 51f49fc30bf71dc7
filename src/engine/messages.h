#pragma once

#include <string_view>

// The texts the user reads. The carriage returns are line breaks in a message box.
namespace radixel::messages {

inline constexpr std::u16string_view kMissingInput = u"Введены не все параметры";
inline constexpr std::u16string_view kBaseError =
    u"Ошибка ввода системы счисления\rОснование должно быть между 2 и 16";
inline constexpr std::u16string_view kNumberError =
    u"Ошибка ввода числа. Цифры в записи числа должны\r"
    u"быть меньше основания системы счисления числа";

} // namespace radixel::messages
