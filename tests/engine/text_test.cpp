/*
 * Checks the text helpers against fixed expectations and against plain references. The first tests
 * pin single conversions by hand, while the last two compare the search, count, case and
 * conversion functions with standard algorithms or unit-by-unit code. Inputs there are built
 * around byte overlaps, block widths and value limits, and are the same on every run.
 */
#include "engine/text.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace radixel {
namespace {

TEST(Utf8, RoundTripsCyrillicAndAstralText) {
    const std::string utf8 = "Ошибка 𝄞 ff";
    EXPECT_EQ(ToUtf8(FromUtf8(utf8)), utf8);
    // A round trip alone would also pass if both directions shared one mistake, so this pins an
    // actual code unit.
    EXPECT_EQ(FromUtf8("Ж"), Text(1, u'\u0416'));
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(FromUtf8("\xff"), Text(1, u'\uFFFD'));
    EXPECT_EQ(FromUtf8("1\xc3"), (Text{u'1', u'\uFFFD'}));
    EXPECT_EQ(FromUtf8("\xed\xa0\x80"), Text(1, u'\uFFFD')); // an encoded surrogate
    // The explicit length keeps the NUL; a plain literal would end at it and give an empty view.
    EXPECT_EQ(FromUtf8(std::string_view("\0", 1)), Text(1, u'\0'));
}

TEST(AsciiUpperCase, ChangesOnlyAsciiLetters) {
    EXPECT_EQ(AsciiUpper(u"ff,zя"), Text(u"FF,Zя"));
}

// Texts whose code units share a byte with ",": "Ь" (U+042C) and "Ⰼ" (U+2C2C) hold 0x2C, the
// low byte of "," at an odd place in the bytes, and so on.
TEST(FindCodeUnit, FindsWhatACodeUnitSearchFindsWhereOtherUnitsShareItsBytes) {
    const Text texts[] = {u"",
                          u",",
                          u"12,5",
                          u"ЬЬ,",
                          u"ⰬⰬ",
                          u"Ⰼ,Ь,",
                          u"\u2C00,\u002C",
                          u"ЬⰬЬ",
                          Text(1000, u'7') + u"Ь" + Text(999, u'0') + u",1"};
    for (const Text& text : texts) {
        for (const char16_t unit : {u',', u'Ь', u'Ⰼ', u'\u2C00'}) {
            // Includes from == size(), where nothing is left to search and find returns npos.
            for (std::size_t from = 0; from <= text.size(); ++from) {
                ASSERT_EQ(FindCodeUnit(text, unit, from), TextView(text).find(unit, from))
                    << ToUtf8(text.substr(0, 20)) << " from " << from;
            }
            EXPECT_EQ(CountCodeUnit(text, unit),
                      static_cast<std::size_t>(std::count(text.begin(), text.end(), unit)));
        }
    }
}

// The text loops take sixteen bytes at a time: every length around that width, and a long text
// whose count of one unit overflows a 16-bit lane, against the unit-by-unit definitions.
TEST(TextLoops, AgreeWithTheirUnitByUnitDefinitionsAtEveryLength) {
    // Neighbours of the letter ranges (@, `, {), both sides of 0x80 and of the 16-bit sign bit,
    // and 0x8061, whose low byte is "a". No surrogates: FromUtf8 replaces them, so the last round
    // trip below would fail.
    const char16_t alphabet[] = {u'0',    u'1', u'9',      u',',      u'@',      u'A',     u'Z',
                                 u'`',    u'a', u'f',      u'z',      u'{',      u'\x7F',  u'\x80',
                                 u'\xFF', u'Я', u'\x7FFF', u'\x8000', u'\x8061', u'\xFFFF'};
    std::uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245U + 12345U;
        // The low bits of such a generator repeat quickly, so the high half is used.
        return seed >> 16U;
    };
    std::vector<Text> texts;
    for (std::size_t size = 0; size <= 50; ++size) {
        Text text;
        for (std::size_t i = 0; i < size; ++i) {
            text += alphabet[next() % std::size(alphabet)];
        }
        texts.push_back(text);
    }
    // 524372 zeros over eight lanes are about 65546 per lane, above 65535.
    texts.push_back(Text(8 * 0x7FFF + 100, u'0') + u"a1" + Text(8 * 0x7FFF, u'0') + u"z");
    for (const Text& text : texts) {
        for (const char16_t unit : {u'0', u'a', u'\xFFFF', u'\x8000'}) {
            ASSERT_EQ(CountCodeUnit(text, unit),
                      static_cast<std::size_t>(std::count(text.begin(), text.end(), unit)))
                << text.size();
        }
        Text upper = text;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char16_t c) { return AsciiUpper(c); });
        ASSERT_EQ(AsciiUpper(text), upper) << text.size();
        std::string bytes;
        std::string ascii;
        for (const char16_t c : text) {
            bytes += static_cast<char>(c & 0xFFU);
            if (c < 0x80) {
                ascii += static_cast<char>(c);
            }
        }
        // Where char is signed, the expected text widens byte 0x80 to 0xFF80, and FromAscii must
        // match that.
        ASSERT_EQ(FromAscii(bytes), Text(bytes.begin(), bytes.end())) << text.size();
        ASSERT_EQ(FromUtf8(ascii), Text(ascii.begin(), ascii.end())) << text.size();
        ASSERT_EQ(ToUtf8(FromUtf8(ascii)), ascii) << text.size();
        ASSERT_EQ(FromUtf8(ToUtf8(text)), text) << text.size();
    }
}

} // namespace
} // namespace radixel
