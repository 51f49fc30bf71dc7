// The plain-GMP yardstick of the command line: each line of standard input is read as an integer
// in the first base by mpz_set_str and written in the second by mpz_get_str, one mpz and one
// buffer reused; to base 10 it writes the fifteen significant digits radixel-convert writes
// (gmp_fifteen.h), by one power of ten and one division, or with "float" from a 256-bit floating
// quotient. Nothing is checked: it is the least work a GMP program can do per line.
//   radixel_gmp_peer FROM TO [float] < lines
#include "gmp_fifteen.h"

#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gmp.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const bool floatQuotient = argc == 4 && std::strcmp(argv[3], "float") == 0;
    if (argc != 3 && !floatQuotient) {
        std::fputs("usage: radixel_gmp_peer FROM TO [float] < lines\n", stderr);
        return 2;
    }
    // The locale's decimal point, as radixel-convert takes it ("," when it is longer than a byte).
    std::setlocale(LC_ALL, "");
    const char* const point = std::localeconv()->decimal_point;
    const char separator = std::strlen(point) == 1 ? point[0] : ',';
    const int from = std::atoi(argv[1]);
    const int to = std::atoi(argv[2]);
    // A negative base makes GMP write upper-case letters, as radixel-convert does.
    const int written = to > 10 ? -to : to;
    // The whole input at once, so that reading costs no more than one pass over it.
    std::string input;
    std::vector<char> chunk(1 << 20);
    for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), stdin)) > 0;) {
        input.append(chunk.data(), got);
    }
    mpz_t value;
    mpz_init(value);
    std::vector<char> buffer;
    for (std::size_t start = 0; start < input.size();) {
        std::size_t end = input.find('\n', start);
        end = end == std::string::npos ? input.size() : end;
        input[end] = '\0'; // at the very end, the terminator the string keeps anyway
        mpz_set_str(value, input.c_str() + start, from);
        if (to == 10) {
            const std::string digits = floatQuotient ? GmpFloatFifteenDigits(value, separator)
                                                     : GmpFifteenDigits(value, separator);
            std::fputs(digits.c_str(), stdout);
        } else {
            buffer.resize(mpz_sizeinbase(value, to) + 2);
            mpz_get_str(buffer.data(), written, value);
            std::fputs(buffer.data(), stdout);
        }
        std::fputc('\n', stdout);
        start = end + 1;
    }
    mpz_clear(value);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
