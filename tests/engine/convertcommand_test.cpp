/*
 * Holds a conversion request to one answer by each way it can be asked: RunConvert on UTF-16
 * fields, Utf8Command's Convert on UTF-8 and its ConvertInPlace into a caller's buffer. Tables of
 * literal fields first fix RunConvert's results, rejections and messages. The Utf8Command and
 * CheckBases tests then take RunConvert as their reference, so a change in its behaviour moves
 * what they expect and has to be judged by the tables. The remaining tests cover the checks of
 * single fields and the functions that prepare a message for display. The tests share no changing
 * state and can run in any order.
 */
#include "engine/convertcommand.h"
#include "engine/converterror.h"
#include "engine/messages.h"
#include "testing/rowname.h"

#include <array>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace radixel {
namespace {

using testing_names::RowName;
using testing_names::SeparatorSuffix;

// A row of the command's tables named after its fields: "FF_16_to_2", "_to_" for empty bases.
template <typename Case> std::string FieldsName(const testing::TestParamInfo<Case>& row) {
    // An empty base stays empty instead of going through RowName, so number 1 with bases "" and
    // "2" gets a name ending in "__to_2".
    const Case& c = row.param;
    const auto base = [](TextView text) { return text.empty() ? std::string() : RowName(text); };
    return RowName(c.number) + "_" + base(c.oldBase) + "_to_" + base(c.newBase);
}

// The separator is the one for decimal output. The number is written with "," in each row, even
// where the separator is ".".
struct ConvertCase {
    const char16_t* oldBase;
    const char16_t* newBase;
    const char16_t* number;
    char16_t separator;
    const char16_t* result;
};

void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << ToUtf8(c.number) << " " << ToUtf8(c.oldBase) << "->" << ToUtf8(c.newBase);
}

class RunConvertTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(RunConvertTest, ProducesTheResultField) {
    const ConvertCase& c = GetParam();
    const ConvertOutcome outcome = RunConvert({c.oldBase, c.newBase, c.number, c.separator});
    // The streamed std::get runs only if the assertion fails, so it does not throw on a
    // Conversion. ASSERT also ends the test before the next std::get could throw on a Rejection.
    ASSERT_TRUE(std::holds_alternative<Conversion>(outcome))
        << ToUtf8(std::get<Rejection>(outcome).message);
    EXPECT_EQ(std::get<Conversion>(outcome).result, Text(c.result))
        << ToUtf8(c.number) << " " << ToUtf8(c.oldBase) << "->" << ToUtf8(c.newBase);
}

// Results in other bases are cut after six fraction digits, not rounded: 0,3 in base 16 is
// 0,4CCCCCC..., written 4CCCCC and not 4CCCCD. Zeros inside the six stay, as in 3,1 to 11,000110,
// while an exact fraction ends early, as 12,75 to 14,6. Decimal results are rounded to 15
// significant digits, so 5/3 ends in 7. They turn to an exponent at 1E15 and below 0,0001.
INSTANTIATE_TEST_SUITE_P(
    Examples, RunConvertTest,
    testing::Values(ConvertCase{u"2", u"10", u"101", u',', u"5"},
                    ConvertCase{u"16", u"2", u"FF", u',', u"11111111"},
                    ConvertCase{u"16", u"2", u"ff", u',', u"11111111"},
                    ConvertCase{u"10", u"16", u"255", u',', u"FF"},
                    ConvertCase{u"10", u"16", u"16", u',', u"10"},
                    ConvertCase{u"10", u"7", u"100", u',', u"202"},
                    ConvertCase{u"16", u"10", u"A,8", u',', u"10,5"},
                    ConvertCase{u"2", u"10", u"1,1", u',', u"1,5"},
                    ConvertCase{u"16", u"2", u"C,C", u',', u"1100,11"},
                    ConvertCase{u"10", u"8", u"12,75", u',', u"14,6"},
                    ConvertCase{u"10", u"2", u"3,1", u',', u"11,000110"},
                    ConvertCase{u"10", u"16", u"5,3", u',', u"5,4CCCCC"},
                    ConvertCase{u"10", u"3", u"2,5", u',', u"2,111111"},
                    ConvertCase{u"3", u"10", u"1,2", u',', u"1,66666666666667"},
                    ConvertCase{u"16", u"10", u",000001", u',', u"5,96046447753906E-8"},
                    ConvertCase{u"10", u"10", u"1000000000000000", u',', u"1E15"},
                    ConvertCase{u"10", u"10", u"999999999999999", u',', u"999999999999999"},
                    ConvertCase{u"10", u"10", u"0,0001", u',', u"0,0001"},
                    ConvertCase{u"10", u"10", u"0,00009", u',', u"9E-5"},
                    ConvertCase{u"16", u"10", u"7FFFFFFF", u',', u"2147483647"},
                    ConvertCase{u"16", u"10", u"FF", u',', u"255"},
                    ConvertCase{u"10", u"10", u"0,1", u',', u"0,1"},
                    ConvertCase{u"016", u"02", u"f", u',', u"1111"},
                    // Beyond 32 bits and beyond double precision.
                    ConvertCase{u"16", u"10", u"80000000", u',', u"2147483648"},
                    ConvertCase{u"16", u"2", u"FFFFFFFF", u',',
                                u"11111111111111111111111111111111"},
                    ConvertCase{u"14", u"14", u"41,C92", u',', u"41,C92"},
                    ConvertCase{u"6", u"12", u"3,5", u',', u"3,A"},
                    ConvertCase{u"2", u"16", u"0,1", u',', u"0,8"},
                    // A "." locale writes decimal output with "." and keeps "," elsewhere.
                    ConvertCase{u"16", u"10", u"A,8", u'.', u"10.5"},
                    ConvertCase{u"10", u"2", u"1,5", u'.', u"1,1"},
                    ConvertCase{u"10", u"10", u"0,1", u'.', u"0.1"}),
    [](const testing::TestParamInfo<ConvertCase>& row) {
        // Some rows differ in the separator alone, such as 0,1 from 10 to 10. Without the suffix
        // they would share a name, which GoogleTest refuses.
        return FieldsName(row) + SeparatorSuffix(row.param.separator);
    });

// An empty field means that the rejection points at no single field, as when input is missing.
struct RejectCase {
    const char16_t* oldBase;
    const char16_t* newBase;
    const char16_t* number;
    Rejection::Kind kind;
    std::optional<Field> field;
};

void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << ToUtf8(c.number) << " " << ToUtf8(c.oldBase) << "->" << ToUtf8(c.newBase);
}

class RunConvertRejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(RunConvertRejectTest, RejectsInFieldOrder) {
    const RejectCase& c = GetParam();
    const ConvertOutcome outcome = RunConvert({c.oldBase, c.newBase, c.number, u','});
    // std::get throws on the wrong alternative, so the test must stop here if the request was
    // accepted.
    ASSERT_TRUE(std::holds_alternative<Rejection>(outcome));
    const Rejection& rejection = std::get<Rejection>(outcome);
    EXPECT_EQ(rejection.kind, c.kind);
    EXPECT_EQ(rejection.field, c.field);
}

using Kind = Rejection::Kind;

// The row with bases 1 and x fixes the order: the old base's range is reported although the new
// base cannot even be read as a number. In the last rows "." and "-" count as wrong digits, so
// neither a point nor a sign is accepted in a number.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RunConvertRejectTest,
    testing::Values(RejectCase{u"", u"", u"", Kind::MissingInput, std::nullopt},
                    RejectCase{u"16", u"2", u"", Kind::MissingInput, std::nullopt},
                    RejectCase{u"", u"2", u"1", Kind::MissingInput, std::nullopt},
                    RejectCase{u"17", u"2", u"1", Kind::BaseOutOfRange, Field::OldBase},
                    RejectCase{u"1", u"x", u"1", Kind::BaseOutOfRange, Field::OldBase},
                    RejectCase{u"2", u"258", u"1", Kind::BaseOutOfRange, Field::NewBase},
                    RejectCase{u"2", u"0", u"1", Kind::BaseOutOfRange, Field::NewBase},
                    // Digits are checked at Convert time too: FF typed for 16, base now 2.
                    RejectCase{u"2", u"10", u"FF", Kind::NumberDigits, Field::Number},
                    RejectCase{u"10", u"2", u"1.5", Kind::NumberDigits, Field::Number},
                    RejectCase{u"8", u"2", u"-1", Kind::NumberDigits, Field::Number}),
    FieldsName<RejectCase>);

// The literals are spelled out here instead of taken from messages, so a changed constant is
// noticed. The line breaks are bare carriage returns, which WithNewlines turns into line feeds for
// other uses.
TEST(RunConvertMessages, AreTheWindowTextsToTheLetter) {
    // The new base is fixed at a valid 10, so the old base or the number has to cause the
    // rejection. Were the request accepted, std::get would throw and fail the test.
    const auto message = [](const char16_t* oldBase, const char16_t* number) {
        return std::get<Rejection>(RunConvert({oldBase, u"10", number, u','})).message;
    };
    EXPECT_EQ(message(u"", u"1"), Text(u"Введены не все параметры"));
    EXPECT_EQ(message(u"17", u"1"),
              Text(u"Ошибка ввода системы счисления\rОснование должно быть между 2 и 16"));
    EXPECT_EQ(message(u"2", u"12"), Text(u"Ошибка ввода числа. Цифры в записи числа должны\r"
                                         u"быть меньше основания системы счисления числа"));
}

// There is no kind or field here because the rows share them: Unreadable, and no field.
struct ErrorCase {
    const char16_t* oldBase;
    const char16_t* newBase;
    const char16_t* number;
    const char16_t* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << ToUtf8(c.number) << " " << ToUtf8(c.oldBase) << "->" << ToUtf8(c.newBase);
}

class RunConvertErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(RunConvertErrorTest, GivesTheConversionMessageAndEmptiesNoField) {
    const ErrorCase& c = GetParam();
    const ConvertOutcome outcome = RunConvert({c.oldBase, c.newBase, c.number, u','});
    ASSERT_TRUE(std::holds_alternative<Rejection>(outcome));
    const Rejection& rejection = std::get<Rejection>(outcome);
    EXPECT_EQ(rejection.kind, Rejection::Kind::Unreadable);
    EXPECT_EQ(rejection.field, std::nullopt);
    EXPECT_EQ(rejection.message, Text(c.message));
}

// These inputs get past the earlier checks and fail when read as numbers. In 1,2,3 each character
// is a digit or a ",", so it is not a NumberDigits rejection as 1.5 is. The base 99999999999 does
// not fit 32 bits and is unreadable, whereas 258 is read and found out of range. A number is
// quoted once in the message, a base twice.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RunConvertErrorTest,
    testing::Values(
        ErrorCase{u"10", u"2", u"1,2,3", u"'1,2,3' is not a valid floating point value"},
        ErrorCase{u"2", u"10", u"1,0,1", u"'1,0,1' is not a valid floating point value"},
        ErrorCase{u"16", u"2", u",,", u"',,' is not a valid floating point value"},
        ErrorCase{u"1,5", u"2", u"1", u"''1,5'' is not a valid integer value"},
        ErrorCase{u"16", u"1,", u"1", u"''1,'' is not a valid integer value"},
        ErrorCase{u"99999999999", u"2", u"1", u"''99999999999'' is not a valid integer value"}),
    FieldsName<ErrorCase>);

// In base 3, 1,2 is 1 + 2/3 = 5/3, which neither a binary nor a decimal fraction can hold. The
// comparison therefore shows that the value is kept as a fraction and not read back from the
// written result.
TEST(RunConvert, KeepsTheExactValueAndBases) {
    const auto outcome = RunConvert({u"3", u"2", u"1,2", u','});
    const auto& conversion = std::get<Conversion>(outcome);
    EXPECT_EQ(conversion.value, mpq_class(5, 3));
    EXPECT_EQ(conversion.oldBase, 3);
    EXPECT_EQ(conversion.newBase, 2);
}

// The command line's entry must answer every request as the window's does, in UTF-8.
TEST(Utf8Command, AnswersAsRunConvertDoes) {
    // The list mixes valid numbers with ones for each way to fail. The byte ff can begin no UTF-8
    // character, d0 af is one Cyrillic letter in two bytes, and the last number has 20 hexadecimal
    // digits on each side, 80 bits, more than a machine word.
    const char* const numbers[] = {"ff",
                                   "FF,8",
                                   "0,1",
                                   "12,75",
                                   ",5",
                                   "5,",
                                   "3,1",
                                   "1,2,3",
                                   ",,",
                                   "",
                                   "x",
                                   "1.5",
                                   "-1",
                                   "\xff",
                                   "\xd0\xaf",
                                   "7FFFFFFF",
                                   "FFFFFFFFFFFFFFFFFFFF,FFFFFFFFFFFFFFFFFFFF"};
    // Three usable bases and 3 stand beside one out of range, one unreadable and one empty, so
    // each kind of base failure meets each number on either side.
    const char16_t* const bases[] = {u"2", u"10", u"16", u"3", u"17", u"x", u""};
    // The last separator is not ASCII and takes two bytes in UTF-8, so the UTF-8 side cannot treat
    // the separator as one char.
    for (const char16_t separator : {u',', u'.', u'\u066b'}) {
        for (const char16_t* oldBase : bases) {
            for (const char16_t* newBase : bases) {
                for (const char* number : numbers) {
                    const Text wide = FromUtf8(number);
                    const auto window = RunConvert({oldBase, newBase, wide, separator});
                    const auto line = Utf8Command(oldBase, newBase, separator).Convert(number);
                    // A function and not a string, so that the text is put together just for a
                    // failure and not for each of the many combinations.
                    const auto where = [&] {
                        return std::string(number) + " " + ToUtf8(oldBase) + "->" + ToUtf8(newBase);
                    };
                    // Comparing indexes works because both variants hold success and Rejection in
                    // the same places, though success is a Conversion in one and a std::string in
                    // the other. Reordering either variant breaks this test.
                    ASSERT_EQ(line.index(), window.index()) << where();
                    if (const auto* done = std::get_if<Conversion>(&window)) {
                        EXPECT_EQ(std::get<std::string>(line), ToUtf8(done->result)) << where();
                    } else {
                        // A rejection's message is the same UTF-16 text on both sides, so it is
                        // compared without conversion.
                        const auto& expected = std::get<Rejection>(window);
                        const auto& rejection = std::get<Rejection>(line);
                        EXPECT_EQ(rejection.kind, expected.kind) << where();
                        EXPECT_EQ(rejection.field, expected.field) << where();
                        EXPECT_EQ(rejection.message, expected.message) << where();
                    }
                }
            }
        }
    }
}

// The command line writes the commonest numbers in place; what it writes must be the window's
// result, and every number it leaves must still reach Convert's own checks.
struct InPlaceCase {
    const char16_t* oldBase;
    const char16_t* newBase;
    std::string number;
    // False means that ConvertInPlace must leave the number alone, not that the number is wrong: 1
    // from 16 to 10 is valid and still false.
    bool taken;
};

// The quotes make blanks at either end visible, as in the rows " 1" and "1 ".
std::string Where(const InPlaceCase& c) {
    return "«" + c.number + "» " + ToUtf8(c.oldBase) + "->" + ToUtf8(c.newBase);
}

// The window's answer: its result in UTF-8, or nothing for a rejection.
std::optional<std::string> WindowResult(TextView oldBase, TextView newBase,
                                        const std::string& number) {
    // The separator must be the "," that the in-place tests give their commands. For a rejected
    // number the empty optional equals no string, so writing one in place fails the comparison.
    const auto outcome = RunConvert({oldBase, newBase, FromUtf8(number), u','});
    if (const auto* done = std::get_if<Conversion>(&outcome)) {
        return ToUtf8(done->result);
    }
    return std::nullopt;
}

// Where the in-place path changes and stops: a word's digits and two words' before and after
// the ",", every byte next to a digit range, blanks and line ends, which the command line takes
// off first, and decimal output, which it never writes.
std::vector<InPlaceCase> InPlaceEdges() {
    // The longest sides taken have 31 digits in base 16, 37 in base 10 and 124 in base 2, and the
    // rows one digit longer are refused. These are the most digits whose power of the base stays
    // within 2^124: 16^31 equals it, 10^37 is below and 10^38 above. The pair 18446744073709551615
    // and ...616 steps over 2^64, from one word to two. The row with a NUL passes its length,
    // since without it the string would end at the NUL and be a valid 1.
    std::vector<InPlaceCase> cases = {
        {u"16", u"2", "0", true},
        {u"16", u"2", "00ff", true},
        {u"16", u"2", "aBcD", true},
        {u"16", u"2", "FFFFFFFFFFFFFFFF", true},
        {u"16", u"2", "ffffffffffffffff", true},
        {u"16", u"2", "8000000000000000", true},
        {u"16", u"2", "10000000000000000", true},
        {u"16", u"2", "0000000000000000F", true},
        {u"16", u"2", std::string(31, 'F'), true},
        {u"16", u"2", "1" + std::string(31, '0'), false},
        {u"16", u"2", "0," + std::string(31, 'f'), true},
        {u"16", u"2", "0," + std::string(32, 'f'), false},
        {u"16", u"7", std::string(31, 'F') + ",8", true},
        {u"16", u"13", "123456789ABCDEF0123456789,ABCDEF0123456789A", true},
        {u"16", u"2", ",", true},
        {u"16", u"2", "5,", true},
        {u"16", u"2", ",8", true},
        {u"16", u"2", "F,FFFFFFFFFFFFFFF", true},
        {u"16", u"2", "F,FFFFFFFFFFFFFFFF", true},
        {u"16", u"2", "FFFFFFFFFFFFFFFF,000000000000001", true},
        {u"16", u"2", "", false},
        {u"16", u"2", " 1", false},
        {u"16", u"2", "1 ", false},
        {u"16", u"2", "1\t", false},
        {u"16", u"2", "1\r", false},
        {u"16", u"2", "1.5", false},
        {u"16", u"2", "1,2,3", false},
        {u"16", u"2", ",,", false},
        {u"16", u"2", "-1", false},
        {u"16", u"2", "\xff", false},
        {u"16", u"2", "\xd0\xaf", false},
        {u"16", u"2", std::string("1\0", 2), false},
        {u"16", u"8", "FFFFFFFFFFFFFFFF", true},
        {u"16", u"16", "00aBc,dE0", true},
        {u"16", u"7", "FFFFFFFFFFFFFFFF", true},
        {u"16", u"7", "A,8", true},
        {u"16", u"10", "1", false},
        {u"10", u"2", "9999999999999999999", true},
        {u"10", u"2", "18446744073709551615", true},
        {u"10", u"2", "18446744073709551616", true},
        {u"10", u"2", ",9999999999999999999", true},
        {u"10", u"2", ",99999999999999999999", true},
        {u"10", u"3", std::string(37, '9') + "," + std::string(37, '9'), true},
        {u"10", u"2", std::string(38, '9'), false},
        {u"10", u"2", "," + std::string(38, '9'), false},
        {u"10", u"16", "12,75", true},
        {u"10", u"2", "A", false},
        {u"2", u"16", std::string(64, '1'), true},
        {u"2", u"16", std::string(65, '1'), true},
        {u"2", u"16", std::string(124, '1'), true},
        {u"2", u"16", std::string(125, '1'), false},
        {u"2", u"16", "1," + std::string(63, '1'), true},
        {u"2", u"16", "2", false},
        {u"3", u"2", std::string(40, '2'), true},
        {u"3", u"2", std::string(41, '2'), true},
        {u"12", u"2", "Bb", true},
        {u"12", u"2", "C", false},
        {u"16", u"a", "1", false},
        {u"17", u"2", "1", false},
    };
    // A byte that is no digit of the base at each place of a word's digits, and the bytes next
    // to the digits' ranges at one place.
    const std::string word = "123456789ABCDEF0";
    // Each of the 16 places gets its own row, so a check that looks at several bytes at once is
    // tried at every position.
    for (std::size_t place = 0; place < word.size(); ++place) {
        std::string number = word;
        number[place] = 'G';
        cases.push_back({u"16", u"2", number, false});
    }
    // These are the characters just before and after 0-9, A-F and a-f in ASCII. Each is tried
    // between two digits and as the whole fraction, since both sides of the "," need the check.
    for (const char neighbour : {'/', ':', '@', 'G', '`', 'g'}) {
        cases.push_back({u"16", u"2", "1" + std::string(1, neighbour) + "1", false});
        cases.push_back({u"16", u"2", "1," + std::string(1, neighbour), false});
    }
    return cases;
}

// The table also holds bases that cannot be used, such as 17 and a. A command can still be made
// from them, and ConvertInPlace must then answer 0.
TEST(Utf8Command, WritesTheWindowsResultInPlaceAtTheEdgesOfOneWordAndTwo) {
    for (const InPlaceCase& c : InPlaceEdges()) {
        const Utf8Command command(c.oldBase, c.newBase, u',');
        // The room is left uninitialised on purpose of the test's reading: just the returned
        // length is looked at, and no closing NUL is expected.
        std::array<char, Utf8Command::kInPlaceRoom> room;
        const std::size_t length = command.ConvertInPlace(c.number, room.data());
        // A length of 0 means not taken, so a number that is taken must write at least one
        // character, even for "," alone.
        EXPECT_EQ(length != 0, c.taken) << Where(c);
        if (length != 0) {
            EXPECT_EQ(std::string(room.data(), length),
                      WindowResult(c.oldBase, c.newBase, c.number))
                << Where(c);
        }
    }
}

// Random numbers of every pair up to beyond two words' digits on both sides of the ",", a few
// with a byte of no digit: what the in-place path takes it writes as the window does.
TEST(Utf8Command, WritesTheWindowsResultInPlaceForRandomNumbersInEveryPair) {
    // The fixed seed makes a failure repeat on the next run. Another standard library may draw
    // other numbers, as the distributions are not specified to the bit.
    std::mt19937 random(20270101);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int from = kMinBase; from <= kMaxBase; ++from) {
        // This is how many digits fit 64 bits: 64 in base 2, 19 in base 10, 16 in base 16. Twice
        // that plus 2 gives up to 130, 40 and 34 digits, past the in-place limits of 124, 37 and
        // 31, so both outcomes are drawn. Length 0 gives empty sides too.
        const int wordDigits = static_cast<int>(64 / std::log2(from));
        std::uniform_int_distribution<int> length(0, 2 * wordDigits + 2);
        std::uniform_int_distribution<int> digit(0, from - 1);
        const auto digits = [&](int count) {
            std::string text;
            for (int i = 0; i < count; ++i) {
                const char c = DigitChar(digit(random));
                const char lower = static_cast<char>(std::tolower(c));
                // G is no digit even in base 16. The chance is taken anew for each digit, so long
                // numbers are spoiled more often: about a third of those with 40 digits. Of the
                // other digits half are made lower case, which changes just the letters.
                text.push_back(percent(random) < 1 ? 'G' : percent(random) < 50 ? c : lower);
            }
            return text;
        };
        const Text oldBase = FromAscii(std::to_string(from));
        for (int to = kMinBase; to <= kMaxBase; ++to) {
            const Text newBase = FromAscii(std::to_string(to));
            // One command serves all 200 numbers of its pair, so a call that left something behind
            // for the next would show up here.
            const Utf8Command command(oldBase, newBase, u',');
            // Without this count the test would pass if ConvertInPlace refused everything, because
            // refused numbers are not compared.
            int taken = 0;
            for (int i = 0; i < 200; ++i) {
                std::string number = digits(length(random));
                if (percent(random) < 50) {
                    number += "," + digits(length(random));
                }
                std::array<char, Utf8Command::kInPlaceRoom> room;
                const std::size_t written = command.ConvertInPlace(number, room.data());
                if (written != 0) {
                    ++taken;
                    // ASSERT ends the whole test at the first difference, instead of repeating one
                    // mistake over thousands of numbers.
                    ASSERT_EQ(std::string(room.data(), written),
                              WindowResult(oldBase, newBase, number))
                        << number << " " << from << "->" << to;
                }
            }
            // Most of these numbers fit a word; decimal results are never written in place.
            EXPECT_EQ(taken > 0, to != kDecimalBase) << from << "->" << to;
        }
    }
}

// An empty optional means that the field is accepted. An empty base passes here, while RunConvert
// answers it with MissingInput.
TEST(CheckBaseField, RejectsOutOfRangeAndIgnoresEmpty) {
    EXPECT_FALSE(CheckBaseField(Field::OldBase, u""));
    EXPECT_FALSE(CheckBaseField(Field::OldBase, u"16"));
    EXPECT_FALSE(CheckBaseField(Field::OldBase, u"016"));
    for (const char16_t* rejected : {u"17", u"258", u"0", u"1"}) {
        // The checked field is handed in and must come back in the rejection, since the text alone
        // does not tell which base was wrong.
        const auto rejection = CheckBaseField(Field::NewBase, rejected);
        ASSERT_TRUE(rejection) << ToUtf8(rejected);
        EXPECT_EQ(rejection->kind, Rejection::Kind::BaseOutOfRange);
        EXPECT_EQ(rejection->field, Field::NewBase);
        EXPECT_EQ(rejection->message, Text(messages::kBaseError));
    }
    // A base that cannot be read names no field, unlike one out of range, even though the caller
    // said which field it was checking.
    const auto unreadable = CheckBaseField(Field::OldBase, u"1,5");
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->kind, Rejection::Kind::Unreadable);
    EXPECT_EQ(unreadable->field, std::nullopt);
    EXPECT_EQ(unreadable->message, Text(u"''1,5'' is not a valid integer value"));
}

// An empty number is accepted even beside an empty base, yet the same base with the number 1 is
// unreadable below. The number's emptiness therefore has to be settled before the base is read.
TEST(CheckNumberField, ChecksDigitsAgainstTheSourceBase) {
    EXPECT_FALSE(CheckNumberField(u"", u""));
    EXPECT_FALSE(CheckNumberField(u"1A", u"16"));
    // A base out of range is its own field's check.
    EXPECT_FALSE(CheckNumberField(u"12", u"17"));
    // The digit 2 is not below base 2, so the number is rejected although its first digit is fine.
    const auto rejection = CheckNumberField(u"12", u"2");
    ASSERT_TRUE(rejection);
    EXPECT_EQ(rejection->kind, Rejection::Kind::NumberDigits);
    EXPECT_EQ(rejection->field, Field::Number);
    EXPECT_EQ(rejection->message, Text(messages::kNumberError));
    // RunConvert answers an empty base with MissingInput, but this check tries to read it and
    // quotes the nothing it found. Each std::pair deduces plain pointers from the literals, which
    // gives the two elements of the list one type despite their different lengths.
    for (const auto& [oldBase, message] :
         {std::pair{u"", u"'''' is not a valid integer value"},
          std::pair{u",", u"'','' is not a valid integer value"}}) {
        const auto unreadable = CheckNumberField(u"1", oldBase);
        ASSERT_TRUE(unreadable) << ToUtf8(oldBase);
        EXPECT_EQ(unreadable->kind, Rejection::Kind::Unreadable);
        EXPECT_EQ(unreadable->field, std::nullopt);
        EXPECT_EQ(unreadable->message, Text(message));
    }
}

// In character order "," and "-" come just before "." and get no stop, while the letter e comes
// after and gets one. A text that already ends in "." is not given a second, and an empty text has
// no last character to compare.
TEST(ReportText, AddsAFullStopAfterCharactersSortingAfterIt) {
    EXPECT_EQ(ReportText(u"'1,2,3' is not a valid floating point value"),
              u"'1,2,3' is not a valid floating point value.");
    EXPECT_EQ(ReportText(u"ends in stop."), u"ends in stop.");
    EXPECT_EQ(ReportText(u"ends in comma,"), u"ends in comma,");
    EXPECT_EQ(ReportText(u"ends in a dash-"), u"ends in a dash-");
    EXPECT_EQ(ReportText(u""), u"");
}

// The bases alone, as the command line checks them before any number: what the command itself
// says first when a number follows.
TEST(CheckBases, RejectsAsTheCommandDoesBeforeItsNumber) {
    // With seven bases on each side the 49 pairs include two bad bases at once, so the order in
    // which they are reported is compared too.
    const char16_t* const bases[] = {u"2", u"16", u"", u"17", u"1", u"x", u"1,5"};
    for (const char16_t* oldBase : bases) {
        for (const char16_t* newBase : bases) {
            const auto rejection = CheckBases(oldBase, newBase);
            // The number 1 is present and is a digit in every valid base, so a rejection here can
            // come from the bases alone.
            const auto command = RunConvert({oldBase, newBase, u"1", u','});
            const auto where = ToUtf8(oldBase) + "->" + ToUtf8(newBase);
            ASSERT_EQ(rejection.has_value(), std::holds_alternative<Rejection>(command)) << where;
            if (rejection) {
                const auto& expected = std::get<Rejection>(command);
                EXPECT_EQ(rejection->kind, expected.kind) << where;
                EXPECT_EQ(rejection->field, expected.field) << where;
                EXPECT_EQ(rejection->message, expected.message) << where;
            }
        }
    }
}

// The message boxes and the command line show what the user reads: only the conversion
// messages get the report's full stop.
TEST(ShownMessage, AddsTheReportsFullStopToTheConversionMessagesOnly) {
    // As the new base is a valid 10, each call below picks its kind of rejection through the old
    // base or the number.
    const auto shown = [](const char16_t* oldBase, const char16_t* number) {
        return ShownMessage(std::get<Rejection>(RunConvert({oldBase, u"10", number, u','})));
    };
    EXPECT_EQ(shown(u"10", u"1,2,3"), Text(u"'1,2,3' is not a valid floating point value."));
    EXPECT_EQ(shown(u"x", u"1"), Text(u"''x'' is not a valid integer value."));
    // This text and the next end in letters and would get a stop from ReportText, so the kind of
    // rejection has to decide, not the last character.
    EXPECT_EQ(shown(u"", u"1"), Text(messages::kMissingInput));
    EXPECT_EQ(shown(u"17", u"1"), Text(messages::kBaseError));
}

TEST(WithNewlines, MakesEachCarriageReturnOneLineBreak) {
    EXPECT_EQ(WithNewlines(messages::kBaseError),
              u"Ошибка ввода системы счисления\nОснование должно быть между 2 и 16");
    // The pair \r\n makes one break, but \n\r makes two: the line feed stays and the carriage
    // return after it becomes another.
    EXPECT_EQ(WithNewlines(u"a\r\nb\rc\n\r"), u"a\nb\nc\n\n");
    EXPECT_EQ(WithNewlines(u""), u"");
}

} // namespace
} // namespace radixel
