#pragma once

// What a plain GMP program does to write an integer as radixel-convert writes decimal results:
// fifteen significant digits, the sixteenth rounding half up, trailing zeros dropped, fixed form
// up to fifteen integer digits and "d,ddd...E<exponent>" beyond, with the separator given. One
// power of ten and one division for a long number; nothing is checked.

#include <cstddef>
#include <gmp.h>
#include <string>

inline std::string GmpFifteenDigits(const mpz_t value, char separator) {
    if (mpz_sgn(value) == 0) {
        return "0";
    }
    // mpz_sizeinbase may say one digit too many, so 17 asked leaves 16 or 17.
    const std::size_t length = mpz_sizeinbase(value, 10);
    const unsigned long shift = length > 17 ? static_cast<unsigned long>(length - 17) : 0;
    mpz_t head;
    mpz_init(head);
    if (shift > 0) {
        mpz_ui_pow_ui(head, 10, shift);
        mpz_tdiv_q(head, value, head);
    } else {
        mpz_set(head, value);
    }
    std::string digits(mpz_sizeinbase(head, 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, head);
    mpz_clear(head);
    digits.resize(digits.find('\0'));
    long exponent = static_cast<long>(digits.size() + shift);
    if (digits.size() > 15) {
        const bool up = digits[15] >= '5';
        digits.resize(15);
        std::size_t i = 15;
        for (; up && i > 0; --i) {
            if (digits[i - 1] != '9') {
                ++digits[i - 1];
                break;
            }
            digits[i - 1] = '0';
        }
        if (up && i == 0) {
            digits.assign(1, '1');
            ++exponent;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    if (exponent <= 15) {
        digits.append(static_cast<std::size_t>(exponent) - digits.size(), '0');
        return digits;
    }
    std::string text(1, digits.front());
    if (digits.size() > 1) {
        text.push_back(separator);
        text.append(digits, 1);
    }
    text.push_back('E');
    text.append(std::to_string(exponent - 1));
    return text;
}
