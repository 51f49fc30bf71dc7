/*
 * Pins the text helpers at their edges: valid text survives UTF-8 to UTF-16 and back, malformed
 * bytes turn into U+FFFD, and upper-casing leaves letters outside ASCII alone.
 */
#include "engine/text.h"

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
    // The explicit length keeps the NUL, which a bare literal would lose.
    EXPECT_EQ(FromUtf8(std::string_view("\0", 1)), Text(1, u'\0'));
}

TEST(AsciiUpperCase, ChangesOnlyAsciiLetters) {
    EXPECT_EQ(AsciiUpper(u"ff,zя"), Text(u"FF,Zя"));
}

} // namespace
} // namespace radixel
