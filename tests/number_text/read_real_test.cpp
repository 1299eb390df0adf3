// ReadReal over the fake platform: skipping, the token limits, put back,
// codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "console/io_result.h"
#include "number_text/read_real.h"
#include "console/text_input.h"
#include "reference/reference.h"
#include "support/fake_platform.h"

namespace prumer {
namespace {

using testing::FakePlatformScope;

// Scripts input on the fake platform, reads one value through ReadReal, then checks the value, the
// found flag, the I/O code and what the stream still holds. This helper narrows the value to a
// double for easy comparison; tests that need the sign or the exact bits call ReadReal themselves.
// Each test makes its own FakePlatformScope before any read.
double Read(bool& found) { return ToDouble(ReadReal(StdIn, found)).value; }

// Drains the stream to its end, so a test calls it last.
std::string Rest() {
  std::string out;
  for (int c = ReadChar(StdIn); c != kEndOfInput; c = ReadChar(StdIn)) out += static_cast<char>(c);
  return out;
}

TEST(ReadReal, SkipsControlCharactersBlanksAndEmptyLines) {
  FakePlatformScope fake;
  fake->AddInput("\n\n   \t\r\n\x01\x1f 42\n");
  bool found;
  EXPECT_EQ(Read(found), 42.0);
  EXPECT_TRUE(found);
  EXPECT_EQ(Rest(), "\n");  // the byte that ended the token stays
}

TEST(ReadReal, ATabEndsTheTokenAndStaysInTheStream) {
  FakePlatformScope fake;
  fake->AddInput("5\tx");
  bool found;
  EXPECT_EQ(Read(found), 5.0);
  EXPECT_EQ(IoResult(), 0);
  EXPECT_EQ(Rest(), "\tx");
}

TEST(ReadReal, EndOfInputBeforeATokenGivesPlusZeroAndNoCode) {
  FakePlatformScope fake;
  fake->AddInput(" \t\n\r\n  ");
  // Starts as true so that the false below can only come from ReadReal. A typed 0 also gives a
  // zero value, so the flag is what tells the end of input from a number.
  bool found = true;
  Extended v = ReadReal(StdIn, found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(IsZero(v));
  EXPECT_FALSE(SignBit(v));
  EXPECT_EQ(IoResult(), 0);
}

TEST(ReadReal, AByte26AmongTheBlanksEndsTheInputThoughANumberFollows) {
  FakePlatformScope fake;
  fake->AddInput(std::string("  \x1A\n7\n"));
  bool found = true;
  Extended v = ReadReal(StdIn, found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(IsZero(v));
  EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
}

TEST(ReadReal, AByte26RightAfterANumberEndsItsToken) {
  FakePlatformScope fake;
  // The literal is split because a hex escape takes every hex digit that follows: in one piece the
  // 9 would join \x1A.
  fake->AddInput(std::string("42\x1A") + "9\n");
  bool found;
  EXPECT_EQ(Read(found), 42.0);
  EXPECT_TRUE(found);
  EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
  // The 9 behind the byte 26 must not turn up as a second value.
  Read(found);
  EXPECT_FALSE(found);
}

TEST(ReadReal, TokenEndedByEndOfInputStillCounts) {
  FakePlatformScope fake;
  fake->AddInput("7.5");
  bool found;
  EXPECT_EQ(Read(found), 7.5);
  EXPECT_TRUE(found);
}

TEST(ReadReal, OnlySixtyFourCharactersFormTheToken) {
  {
    FakePlatformScope fake;
    fake->AddInput(std::string(70, '1') + "\n");
    bool found;
    Extended v = ReadReal(StdIn, found);
    // 64 ones need far more than 64 bits, so the expected bits come from the exact reference. Six
    // of the 70 ones stay in the stream.
    reference::TokenValue want = reference::ValueOfToken(std::string(64, '1'));
    EXPECT_EQ(v.sig, want.value.sig);
    EXPECT_EQ(v.signExp, want.value.signExp);
    EXPECT_EQ(IoResult(), 0);
    EXPECT_EQ(Rest(), "111111\n");
  }
  {
    FakePlatformScope fake;
    fake->AddInput(std::string(64, '2') + "x\n");
    bool found;
    Read(found);
    EXPECT_EQ(IoResult(), 0);  // the x is not part of the token
    EXPECT_EQ(Rest(), "x\n");
  }
}

TEST(ReadReal, NotANumberSets106AndConsumesOnlyTheToken) {
  FakePlatformScope fake;
  fake->AddInput("12x rest\n");
  bool found;
  // The digits before the offending x still give the value, while the x itself is consumed with
  // the token.
  EXPECT_EQ(Read(found), 12.0);
  EXPECT_EQ(TakeIoResult(), kInvalidNumericInput);
  EXPECT_EQ(Rest(), " rest\n");
}

TEST(ReadReal, AFailedReadMidTokenEndsItAndKeepsTheSystemCode) {
  FakePlatformScope fake;
  fake->AddInput("34");
  // The second read fails with code 5. It ends the token as the end of input would, so 34 counts
  // and the code remains for the caller.
  fake->input.steps.push_back({"", 5, false});
  bool found;
  EXPECT_EQ(Read(found), 34.0);
  EXPECT_EQ(TakeIoResult(), 5);
}

TEST(ReadReal, AFailedReadUnderABadTokenGives106) {
  FakePlatformScope fake;
  fake->AddInput("3x");
  fake->input.steps.push_back({"", 5, false});
  bool found;
  Read(found);
  // Both errors happen here, and the one about the token wins over the system's 5.
  EXPECT_EQ(TakeIoResult(), kInvalidNumericInput);
}

// A token that runs into the end of the buffered bytes is kept in front of
// the next refill's: whatever comes next, it reads as if it had come in one
// piece, with one system read per refill.
struct CutCase {
  const char* name;
  // One entry for each system read, in order.
  std::vector<testing::FakePlatform::InputStep> reads;
  double value;
  std::int32_t code;
  std::string rest;  // what the stream holds after the token
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutTokenTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTokenTest, ReadsAsIfWhole) {
  FakePlatformScope fake;
  for (const auto& step : GetParam().reads) fake->input.steps.push_back(step);
  bool found;
  EXPECT_EQ(Read(found), GetParam().value);
  EXPECT_TRUE(found);
  EXPECT_EQ(TakeIoResult(), GetParam().code);
  // Counted before Rest, whose own reads would raise the number.
  EXPECT_EQ(fake->StandardInput().reads, 2);  // the first piece and the rest (or the end, or the failure)
  EXPECT_EQ(Rest(), GetParam().rest);
}

// In the full-buffer case 126 blanks and two digits make 128 bytes. In the last case 40 ones come
// before the cut, so 24 of the next 30 complete the 64 and six stay. The failed read is followed
// by a 7 that must remain for later: a failure ends the token, not the input.
INSTANTIATE_TEST_SUITE_P(
    Tokens, CutTokenTest,
    ::testing::Values(CutCase{"RestInTheNextRead", {{"  12"}, {"34.5 rest\n"}}, 1234.5, 0, " rest\n"},
                      // The cut at the end of a whole piece, where the buffer is full.
                      CutCase{"RestAfterAWholePiece", {{std::string(126, ' ') + "12"}, {"34.5\n"}}, 1234.5, 0, "\n"},
                      CutCase{"EndOfInputAfterTheCut", {{"  12"}}, 12, 0, ""},
                      CutCase{"FailedReadAfterTheCut", {{"  12"}, {"", 5, false}, {"7\n"}}, 12, 5, "7\n"},
                      CutCase{"NotANumberAcrossTheCut", {{"  12"}, {"x rest\n"}}, 12, kInvalidNumericInput, " rest\n"},
                      CutCase{"SixtyFourBytesAcrossTheCut",
                              {{"  " + std::string(40, '1')}, {std::string(30, '1') + "\n"}},
                              1.1111111111111111e63,
                              0,
                              "111111\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Held in a signed char, 0xA0 would be negative and pass for a blank, and the 5 would then read as
// a valid number.
TEST(ReadReal, HighBytesAreTokenCharactersAndMakeItNotANumber) {
  FakePlatformScope fake;
  fake->AddInput("\xA0" "5\n");
  bool found;
  Read(found);
  EXPECT_TRUE(found);
  EXPECT_EQ(TakeIoResult(), kInvalidNumericInput);
}

}  // namespace
}  // namespace prumer
