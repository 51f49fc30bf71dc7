#include "engine/text.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace radixel {
namespace {

TEST(Utf8, RoundTripsCyrillicAndAstralText) {
    const std::string utf8 = "Ошибка 𝄞 ff";
    EXPECT_EQ(ToUtf8(FromUtf8(utf8)), utf8);
    EXPECT_EQ(FromUtf8("Ж"), Text(1, u'\u0416'));
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(FromUtf8("\xff"), Text(1, u'\uFFFD'));
    EXPECT_EQ(FromUtf8("1\xc3"), (Text{u'1', u'\uFFFD'}));
    EXPECT_EQ(FromUtf8("\xed\xa0\x80"), Text(1, u'\uFFFD')); // an encoded surrogate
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
            for (std::size_t from = 0; from <= text.size(); ++from) {
                ASSERT_EQ(FindCodeUnit(text, unit, from), TextView(text).find(unit, from))
                    << ToUtf8(text.substr(0, 20)) << " from " << from;
            }
            EXPECT_EQ(CountCodeUnit(text, unit),
                      static_cast<std::size_t>(std::count(text.begin(), text.end(), unit)));
        }
    }
}

} // namespace
} // namespace radixel
