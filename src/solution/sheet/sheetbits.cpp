#include "solution/sheet/sheetcells.h"
#include "solution/sheet/sheetforms.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace radixel::sheet::detail {

namespace {

// The binary digits of a number in a power-of-two base, read by position without writing
// them all: the integer's counted from its last digit, the fraction's from its first, both
// without the zeros that lead the integer or end the fraction.
class Bits {
public:
    Bits(TextView integer, TextView fraction, unsigned bitsPerDigit)
        : integer_(integer), fraction_(fraction), width_(bitsPerDigit) {
        std::size_t first = 0;
        while (first < integer_.size() && DigitValue(integer_[first]) == 0) {
            ++first;
        }
        if (first < integer_.size()) {
            integerBits_ = (integer_.size() - first - 1) * width_ +
                           static_cast<std::size_t>(
                               std::bit_width(static_cast<unsigned>(DigitValue(integer_[first]))));
        }
        std::size_t end = fraction_.size();
        while (end > 0 && DigitValue(fraction_[end - 1]) == 0) {
            --end;
        }
        if (end > 0) {
            const auto lastDigit = static_cast<unsigned>(DigitValue(fraction_[end - 1]));
            fractionBits_ = end * width_ - static_cast<std::size_t>(std::countr_zero(lastDigit));
        }
    }

    std::size_t IntegerBits() const { return integerBits_; }
    std::size_t FractionBits() const { return fractionBits_; }
    // Bit p of the integer, 0 the lowest; 0 beyond the top.
    int IntegerBit(std::size_t p) const {
        if (p >= integerBits_) {
            return 0;
        }
        const auto digit =
            static_cast<unsigned>(DigitValue(integer_[integer_.size() - 1 - p / width_]));
        return static_cast<int>((digit >> (p % width_)) & 1U);
    }
    // Bit p of the fraction, 0 the first after the separator; 0 beyond the last.
    int FractionBit(std::size_t p) const {
        if (p >= fractionBits_) {
            return 0;
        }
        const auto digit = static_cast<unsigned>(DigitValue(fraction_[p / width_]));
        return static_cast<int>((digit >> (width_ - 1 - p % width_)) & 1U);
    }

private:
    TextView integer_;
    TextView fraction_;
    unsigned width_;
    std::size_t integerBits_ = 0;
    std::size_t fractionBits_ = 0;
};

// The school's names of the groups: "(тетрада)" for four binary digits, "(триада)" for three.
std::string GroupName(unsigned bits, bool plural) {
    switch (bits) {
    case 3:
        return plural ? " (триады)" : " (триада)";
    case 4:
        return plural ? " (тетрады)" : " (тетрада)";
    default:
        return "";
    }
}

// Whether a unit is a digit below the base, as DigitValue reads digits.
bool DigitBelow(char16_t c, Base base) {
    const int value = DigitValue(c);
    return value >= 0 && value < base;
}

bool AllDigitsBelow(TextView digits, Base base) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Eight units at a time, a number's million digits in a few passes of the vector unit: the
    // digits "0" to "9" below the base, then the letters of the values from 10 up, either case.
    // Signed compares: no unit above 0x7FFF falls in a range.
    constexpr std::size_t kUnits = sizeof(__m128i) / sizeof(char16_t);
    const int decimalDigits = std::min<int>(base, 10);
    const int letters = std::clamp<int>(base - 10, 0, 6);
    const auto inRange = [](__m128i units, int first, int count) {
        return _mm_and_si128(
            _mm_cmpgt_epi16(units, _mm_set1_epi16(static_cast<short>(first - 1))),
            _mm_cmplt_epi16(units, _mm_set1_epi16(static_cast<short>(first + count))));
    };
    for (; i + kUnits <= digits.size(); i += kUnits) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits.data() + i));
        const __m128i valid = _mm_or_si128(
            inRange(units, u'0', decimalDigits),
            _mm_or_si128(inRange(units, u'A', letters), inRange(units, u'a', letters)));
        if (_mm_movemask_epi8(valid) != 0xFFFF) {
            return false;
        }
    }
#endif
    return std::all_of(digits.begin() + static_cast<std::ptrdiff_t>(i), digits.end(),
                       [&](char16_t c) { return DigitBelow(c, base); });
}

// The binary text of the bits, by its ends when long.
Text BinaryText(const Bits& bits) {
    const auto run = [](std::size_t count, const std::function<int(std::size_t)>& bit) {
        Text text;
        ForEachShown(
            kNumberRun, count,
            [&](std::uint64_t i) {
                text.push_back(static_cast<char16_t>(u'0' + bit(static_cast<std::size_t>(i))));
            },
            [&] { text += kEllipsis; });
        return text;
    };
    const std::size_t top = bits.IntegerBits();
    Text text =
        top == 0 ? u"0" : run(top, [&](std::size_t i) { return bits.IntegerBit(top - 1 - i); });
    if (bits.FractionBits() != 0) {
        text += kSeparator;
        text += run(bits.FractionBits(), [&](std::size_t i) { return bits.FractionBit(i); });
    }
    return text;
}

// The separator on both rows of a digit row, then the fraction's items. Returns the next free
// column.
int PutFractionRow(Block& block, std::size_t count, int column,
                   const std::function<void(std::size_t, int)>& put) {
    Put(block, TextCell(0, column, Text(1, kSeparator), Align::Center));
    Put(block, TextCell(1, column++, Text(1, kSeparator), Align::Center));
    return PutRow(block, count, column, put);
}

// Every digit of a base 4, 8 or 16 written as its group of binary digits.
void ToBinary(SheetWriter& writer, const NumberParts& parts, const Text& binary) {
    const Explanation& e = writer.Source();
    const Base from = e.oldBase;
    const unsigned fromBits = BitsPerDigit(from);
    Block block;
    block.title =
        writer.Title("Из " + BaseName(from) + " в 2: каждая цифра — " + std::to_string(fromBits) +
                     " двоичные цифры" + GroupName(fromBits, false));
    // Into base 2 a wrong bit is read off the group of the source digit it comes from.
    const bool markable = e.newBase == 2;
    const auto putDigit = [&](TextView digits, bool fraction) {
        return [&, digits, fraction](std::size_t i, int column) {
            const auto value = static_cast<unsigned>(DigitValue(digits[i]));
            std::string group;
            for (unsigned b = fromBits; b-- > 0;) {
                group.push_back(((value >> b) & 1U) != 0 ? '1' : '0');
            }
            const bool marked = markable && writer.Marked(StepMark::Kind::Group, i, fraction);
            Cell digit = TextCell(0, column, Text(1, digits[i]), Align::Center);
            Cell bits = TextCell(1, column, FromAscii(group), Align::Center, Tone::Read);
            digit.marked = marked;
            bits.marked = marked;
            Put(block, std::move(digit));
            Put(block, std::move(bits));
        };
    };
    const int column = PutRow(block, parts.integer.size(), 0, putDigit(parts.integer, false));
    if (!parts.fraction.empty()) {
        PutFractionRow(block, parts.fraction.size(), column, putDigit(parts.fraction, true));
    }
    block.rules.push_back(Horizontal(0, 0, block.columns - 1));
    Runs why = Line("Основание " + BaseName(from) + " = 2");
    why.push_back(Super(std::to_string(fromBits)));
    AppendText(why, u", поэтому каждую цифру заменяем её двоичной записью из " + Number(fromBits) +
                        u" цифр, с нулями впереди. Нули в начале целой части и в конце "
                        u"дробной отбрасываем:");
    block.lines.push_back(std::move(why));
    Runs result;
    AppendNumber(result, SourceText(e), from);
    AppendText(result, " = ");
    AppendNumber(result, binary, 2);
    block.lines.push_back(std::move(result));
    writer.Add(std::move(block));
}

// The binary digits cut into groups from the separator, each group one digit of base 4, 8 or
// 16.
void FromBinary(SheetWriter& writer, const Bits& bits, const Text& binary) {
    const Explanation& e = writer.Source();
    const Base to = e.newBase;
    const unsigned toBits = BitsPerDigit(to);
    Block block;
    block.title = writer.Title("Из 2 в " + BaseName(to) + ": группы по " + std::to_string(toBits) +
                               " двоичные цифры" + GroupName(toBits, true));
    const std::size_t integerGroups = (bits.IntegerBits() + toBits - 1) / toBits;
    const std::size_t fractionGroups = (bits.FractionBits() + toBits - 1) / toBits;
    const auto putGroup = [&](bool integer, std::size_t count) {
        return [&, integer, count](std::size_t i, int column) {
            std::string group;
            unsigned value = 0;
            for (unsigned b = 0; b < toBits; ++b) {
                const int bit = integer ? bits.IntegerBit((count - 1 - i) * toBits + toBits - 1 - b)
                                        : bits.FractionBit(i * toBits + b);
                group.push_back(bit != 0 ? '1' : '0');
                value = value * 2 + static_cast<unsigned>(bit);
            }
            Put(block, writer.Mark(TextCell(0, column, FromAscii(group), Align::Center),
                                   StepMark::Kind::Group, i, !integer));
            Put(block,
                writer.Mark(
                    TextCell(1, column,
                             Text(1, static_cast<char16_t>(DigitChar(static_cast<int>(value)))),
                             Align::Center, Tone::Read),
                    StepMark::Kind::Group, i, !integer));
        };
    };
    int column = 0;
    if (integerGroups == 0) {
        Put(block, TextCell(0, column, u"0", Align::Center));
        Put(block, TextCell(1, column++, u"0", Align::Center, Tone::Read));
    } else {
        column = PutRow(block, integerGroups, column, putGroup(true, integerGroups));
    }
    if (fractionGroups != 0) {
        PutFractionRow(block, fractionGroups, column, putGroup(false, fractionGroups));
    }
    block.rules.push_back(Horizontal(0, 0, block.columns - 1));
    block.lines.push_back(
        Line(u"Делим двоичную запись на группы по " + Number(toBits) + u" цифры от " +
             Text(kSeparatorGenitive) +
             u" влево и вправо, крайние группы дополняем нулями и каждую группу заменяем цифрой:"));
    Runs result;
    AppendNumber(result, binary, 2);
    AppendText(result, " = ");
    // Between powers of two every fraction ends: its digits are the ones before a period.
    Text grouped = DigitRunText(e.exact.integer);
    if (e.exact.hasFraction) {
        grouped += kSeparator;
        grouped += DigitRunText(e.exact.prePeriod);
    }
    AppendNumber(result, grouped, to);
    block.lines.push_back(std::move(result));
    if (!kStepRun.Whole(integerGroups) || !kStepRun.Whole(fractionGroups)) {
        block.lines.push_back(Line(u"Групп " + Number(integerGroups + fractionGroups) +
                                   u": показаны первые и последние " + Number(kStepRun.ends) +
                                   u" каждой части."));
    }
    writer.Add(std::move(block));
}

} // namespace

bool BitGroupsFit(const Explanation& e) {
    const NumberParts parts = SplitNumber(e.number);
    return BitsPerDigit(e.oldBase) != 0 && BitsPerDigit(e.newBase) != 0 && e.oldBase != e.newBase &&
           AllDigitsBelow(parts.integer, e.oldBase) && AllDigitsBelow(parts.fraction, e.oldBase);
}

namespace {

// Why the answer has fewer fraction digits than the groups give, when it has: the digits are
// written as the writer writes every fraction.
void SayWhereTheDigitsStop(SheetWriter& writer) {
    const Explanation& e = writer.Source();
    const auto& radix = std::get<RadixWriting>(e.writing);
    if (e.accuracy != Accuracy::CutOff) {
        return;
    }
    const auto written = static_cast<std::int64_t>(radix.multiplications.size());
    Runs line;
    if (radix.stop == FractionStop::DigitLimit) {
        line = Line(u"В ответ идут только первые " + Number(kMaxFractionDigits) +
                    u" цифр после запятой, остальные отбрасываем без округления: ");
    } else {
        line =
            Line(u"Цифры после " + Text(kSeparatorGenitive) + u", начиная с " +
                 Number(static_cast<std::uint64_t>(written) + 1) + u"-й, вместе дают не больше ");
        AppendPower(line, kDecimalBase, -static_cast<std::int64_t>(kFractionCutExponent));
        if (written != 0) {
            AppendText(line, "·");
            AppendPower(line, e.newBase, -written);
        }
        AppendText(line, ": их не пишем, ответ ");
    }
    AppendNumber(line, ShortNumberText(writer.Result()), e.newBase);
    AppendText(line, ".");
    writer.AddLine(std::move(line));
}

} // namespace

void BitGroups(SheetWriter& writer) {
    const Explanation& e = writer.Source();
    const NumberParts parts = SplitNumber(e.number);
    const Bits bits(parts.integer, parts.fraction, BitsPerDigit(e.oldBase));
    const Text binary = BinaryText(bits);
    if (e.oldBase != 2) {
        ToBinary(writer, parts, binary);
    }
    if (e.newBase != 2) {
        FromBinary(writer, bits, binary);
    }
    SayWhereTheDigitsStop(writer);
}

} // namespace radixel::sheet::detail
