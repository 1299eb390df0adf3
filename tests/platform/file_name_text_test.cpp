// File names from bytes to UTF-16: UTF-8 decoded once, ill-formed parts as U+FFFD.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/posix/file_name_text.h"

namespace prumer {
namespace {

// Checks the decoding of file name bytes into a caller's buffer of UTF-16 units. The table rows
// have ample room and compare the whole text; a separate test uses a four-unit buffer to check
// where decoding stops.
struct NameCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class DecodeFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DecodeFileNameTest, GivesTheCharactersOnce) {
  char16_t out[64];
  int n = DecodeFileName(GetParam().bytes, out, 64);
  // The text is built from the returned count, so no terminator is needed and a count of 0 reads
  // nothing from the uninitialised buffer.
  EXPECT_EQ(std::u16string(out, static_cast<std::size_t>(n)), GetParam().text);
}

// A sequence cut short gives one U+FFFD, but E0 80 AF gives three, since 80 cannot follow E0.
// U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, make D83D and the low ten, 0x200, make
// DE00. The literal "\xE2\x82" "A" is split because the hex escape would otherwise take in the A.
INSTANTIATE_TEST_SUITE_P(
    Names, DecodeFileNameTest,
    ::testing::Values(
        NameCase{"Ascii", "prumer", u"prumer"},
        NameCase{"TwoByteCharacters", "pr\xC5\xAFm\xC4\x9Br", u"pr\u016Fm\u011Br"},
        NameCase{"ThreeByteCharacter", "a\xE2\x82\xAC", u"a\u20AC"},
        NameCase{"FourByteCharacterAsPair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        NameCase{"LargestCodePoint", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        NameCase{"ByteThatStartsNothing", "pr\xFFmer", u"pr\uFFFDmer"},
        NameCase{"LoneContinuation", "\x80x", u"\uFFFDx"},
        NameCase{"CutSequenceIsOneReplacement", "\xE2\x82" "A", u"\uFFFDA"},
        NameCase{"CutAtTheEnd", "ab\xF0\x9F\x98", u"ab\uFFFD"},
        NameCase{"OverlongForm", "\xC0\xAF", u"\uFFFD\uFFFD"},
        NameCase{"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        NameCase{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        NameCase{"AboveUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        NameCase{"Empty", "", u""}),
    [](const auto& info) { return std::string(info.param.name); });

// Capacity counts UTF-16 units, not bytes or characters.
TEST(DecodeFileName, StopsAtTheCapacityWithoutSplittingAPair) {
  char16_t out[4];
  EXPECT_EQ(DecodeFileName("abcde", out, 4), 4);
  EXPECT_EQ(std::u16string(out, 4), u"abcd");
  // After a, b and u with ring one unit is left, too few for the pair.
  EXPECT_EQ(DecodeFileName("ab" "\xC5\xAF" "\xF0\x9F\x98\x80", out, 4), 3);
  EXPECT_EQ(std::u16string(out, 3), u"ab\u016F");
}

}  // namespace
}  // namespace prumer
