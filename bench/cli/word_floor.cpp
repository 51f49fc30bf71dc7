// The floor of the command line's integer lines: each line of standard input is read as an
// integer of one machine word in the first base and written in the second, with no checks at all
// (no digit check, no overflow check, no separator), through one input and one output buffer.
// It is the least a program can do per line; only its output for valid one-word lines means
// anything.
//   radixel_word_floor FROM TO < lines
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::array<unsigned char, 256> kValues = [] {
    std::array<unsigned char, 256> values{};
    for (int d = 0; d < 10; ++d) {
        values['0' + d] = static_cast<unsigned char>(d);
    }
    for (int d = 0; d < 6; ++d) {
        values['A' + d] = static_cast<unsigned char>(10 + d);
        values['a' + d] = static_cast<unsigned char>(10 + d);
    }
    return values;
}();

constexpr char kDigits[] = "0123456789ABCDEF";

// Binary digits of 0..15, four at a time.
constexpr std::array<std::array<char, 4>, 16> kNibbles = [] {
    std::array<std::array<char, 4>, 16> nibbles{};
    for (unsigned value = 0; value < 16; ++value) {
        for (unsigned bit = 0; bit < 4; ++bit) {
            nibbles[value][3 - bit] = ((value >> bit) & 1U) != 0 ? '1' : '0';
        }
    }
    return nibbles;
}();

// Writes value in base 2 ending at end; returns the first digit written.
char* WriteBinary(char* end, std::uint64_t value) {
    char* out = end;
    do {
        out -= 4;
        std::memcpy(out, kNibbles[value & 15U].data(), 4);
        value >>= 4U;
    } while (value != 0);
    while (out < end - 1 && *out == '0') {
        ++out;
    }
    return out;
}

char* WriteInBase(char* end, std::uint64_t value, unsigned base) {
    char* out = end;
    do {
        *--out = kDigits[value % base];
        value /= base;
    } while (value != 0);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: radixel_word_floor FROM TO < lines\n", stderr);
        return 2;
    }
    const auto from = static_cast<std::uint64_t>(std::atoi(argv[1]));
    const auto to = static_cast<unsigned>(std::atoi(argv[2]));
    std::string input;
    std::vector<char> chunk(1 << 20);
    for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), stdin)) > 0;) {
        input.append(chunk.data(), got);
    }
    std::string output;
    output.reserve(input.size() * 5);
    char digits[72];
    char* const end = digits + sizeof digits;
    const char* p = input.data();
    const char* const last = p + input.size();
    while (p < last) {
        std::uint64_t value = 0;
        for (; p < last && *p != '\n'; ++p) {
            value = value * from + kValues[static_cast<unsigned char>(*p)];
        }
        ++p;
        const char* first = to == 2 ? WriteBinary(end, value) : WriteInBase(end, value, to);
        output.append(first, static_cast<std::size_t>(end - first));
        output.push_back('\n');
    }
    return std::fwrite(output.data(), 1, output.size(), stdout) == output.size() ? 0 : 1;
}
