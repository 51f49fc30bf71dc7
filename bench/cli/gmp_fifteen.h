#pragma once

// What a plain GMP program does to write an integer as radixel-convert writes decimal results:
// fifteen significant digits, the sixteenth rounding half up, trailing zeros dropped, fixed form
// up to fifteen integer digits and "d,ddd...E<exponent>" beyond, with the separator given. One
// power of ten and one division for a long number; nothing is checked.

#include <cstddef>
#include <gmp.h>
#include <string>

// The fifteen digits written from the leading digits of the value, head = floor(value / 10^shift)
// with 16 or 17 digits.
inline std::string GmpFifteenFromHead(const mpz_t head, unsigned long shift, char separator) {
    std::string digits(mpz_sizeinbase(head, 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, head);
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

// mpz_sizeinbase may say one digit too many, so 17 asked leaves 16 or 17.
inline unsigned long GmpHeadShift(const mpz_t value) {
    const std::size_t length = mpz_sizeinbase(value, 10);
    return length > 17 ? static_cast<unsigned long>(length - 17) : 0;
}

// The leading digits the exact way: the power of ten and one division.
inline void GmpExactHead(mpz_t head, const mpz_t value, unsigned long shift) {
    if (shift > 0) {
        mpz_ui_pow_ui(head, 10, shift);
        mpz_tdiv_q(head, value, head);
    } else {
        mpz_set(head, value);
    }
}

inline std::string GmpFifteenDigits(const mpz_t value, char separator) {
    if (mpz_sgn(value) == 0) {
        return "0";
    }
    const unsigned long shift = GmpHeadShift(value);
    mpz_t head;
    mpz_init(head);
    GmpExactHead(head, value, shift);
    std::string text = GmpFifteenFromHead(head, shift, separator);
    mpz_clear(head);
    return text;
}

// The same digits from a 256-bit floating quotient value / 10^shift (GMP's mpf), the exact way
// only where the quotient lies within 2^-100 of an integer, where its floor could be off by one.
inline std::string GmpFloatFifteenDigits(const mpz_t value, char separator) {
    if (mpz_sgn(value) == 0) {
        return "0";
    }
    const unsigned long shift = GmpHeadShift(value);
    mpf_t quotient;
    mpf_t power;
    mpf_t whole;
    mpf_init2(quotient, 256);
    mpf_init2(power, 256);
    mpf_init2(whole, 256);
    mpf_set_z(quotient, value);
    mpf_set_ui(power, 10);
    mpf_pow_ui(power, power, shift);
    mpf_div(quotient, quotient, power);
    mpf_floor(whole, quotient);
    // The fraction part times 2^100, beside 1 and 2^100 - 1.
    mpf_sub(quotient, quotient, whole);
    mpf_mul_2exp(quotient, quotient, 100);
    mpf_set_ui(power, 1);
    mpf_mul_2exp(power, power, 100);
    mpf_sub_ui(power, power, 1);
    const bool nearInteger = mpf_cmp_ui(quotient, 1) < 0 || mpf_cmp(quotient, power) > 0;
    mpz_t head;
    mpz_init(head);
    if (nearInteger) {
        GmpExactHead(head, value, shift);
    } else {
        mpz_set_f(head, whole);
    }
    mpf_clear(quotient);
    mpf_clear(power);
    mpf_clear(whole);
    std::string text = GmpFifteenFromHead(head, shift, separator);
    mpz_clear(head);
    return text;
}
