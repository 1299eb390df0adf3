// ReadReal and ReadValueLine over the fake platform: skipping, the token
// limits, put back, codes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "console/io_result.h"
#include "number_text/read_real.h"
#include "number_text/read_value_line.h"
#include "console/text_stream.h"
#include "reference/reference.h"
#include "support/fake_platform.h"

namespace prumer {
namespace {

using testing::FakePlatformScope;

double Read(bool& found) { return ToDouble(ReadReal(StdIn, found)).value; }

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
  fake->AddInput(std::string("42\x1A") + "9\n");
  bool found;
  EXPECT_EQ(Read(found), 42.0);
  EXPECT_TRUE(found);
  EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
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
  EXPECT_EQ(Read(found), 12.0);
  EXPECT_EQ(TakeIoResult(), kInvalidNumericInput);
  EXPECT_EQ(Rest(), " rest\n");
}

TEST(ReadReal, AFailedReadMidTokenEndsItAndKeepsTheSystemCode) {
  FakePlatformScope fake;
  fake->AddInput("34");
  fake->input.push_back({"", 5, false});
  bool found;
  EXPECT_EQ(Read(found), 34.0);
  EXPECT_EQ(TakeIoResult(), 5);
}

TEST(ReadReal, AFailedReadUnderABadTokenGives106) {
  FakePlatformScope fake;
  fake->AddInput("3x");
  fake->input.push_back({"", 5, false});
  bool found;
  Read(found);
  EXPECT_EQ(TakeIoResult(), kInvalidNumericInput);
}

// A token that runs into the end of the buffered bytes is kept in front of
// the next refill's: whatever comes next, it reads as if it had come in one
// piece, with one system read per refill.
struct CutCase {
  const char* name;
  std::vector<testing::FakePlatform::InputStep> reads;
  double value;
  std::int32_t code;
  std::string rest;  // what the stream holds after the token
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutTokenTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTokenTest, ReadsAsIfWhole) {
  FakePlatformScope fake;
  for (const auto& step : GetParam().reads) fake->input.push_back(step);
  bool found;
  EXPECT_EQ(Read(found), GetParam().value);
  EXPECT_TRUE(found);
  EXPECT_EQ(TakeIoResult(), GetParam().code);
  EXPECT_EQ(fake->reads, 2);  // the first piece and the rest (or the end, or the failure)
  EXPECT_EQ(Rest(), GetParam().rest);
}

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

// ReadValueLine on a line cut by the end of the buffered bytes: it reads as
// ReadReal, its store and DiscardLine would, with one system read per
// refill; a failed read is not asked again within the token.
struct ValueLineCutCase {
  const char* name;
  std::vector<testing::FakePlatform::InputStep> reads;  // after the first piece
  double value;
  std::int32_t code;
  int systemReads;
  std::string rest;  // what the stream holds after the line
};

void PrintTo(const ValueLineCutCase& c, std::ostream* os) { *os << c.name; }

class ValueLineCutTest : public ::testing::TestWithParam<ValueLineCutCase> {};

TEST_P(ValueLineCutTest, ReadsAsReadRealWould) {
  FakePlatformScope fake;
  for (const auto& step : GetParam().reads) fake->input.push_back(step);
  ReadChar(StdIn);  // opens the stream with the first piece
  PutBack(StdIn);
  ValueLine line = ReadValueLine<struct TestStore>(StdIn);
  // A failed read makes the line one that the dialogue checks at once.
  EXPECT_EQ(line.kind, GetParam().code == 0 ? ValueLine::Kind::Small : ValueLine::Kind::Other);
  EXPECT_EQ(line.value, GetParam().value);
  EXPECT_EQ(TakeIoResult(), GetParam().code);
  EXPECT_EQ(fake->reads, GetParam().systemReads);
  EXPECT_EQ(Rest(), GetParam().rest);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ValueLineCutTest,
    ::testing::Values(
        ValueLineCutCase{"ShortNumber", {{"12"}, {"34.5\n-1\n"}}, 1234.5, 0, 2, "-1\n"},
        ValueLineCutCase{"TwentyDigits", {{"1234567890"}, {"1234567890e-5\n"}}, 123456789012345.67890, 0, 2, ""},
        ValueLineCutCase{"CutInTheExponent", {{"1.25e"}, {"2\n"}}, 125.0, 0, 2, ""},
        ValueLineCutCase{"BlankAfterTheCut", {{"12"}, {"3 x\n7\n"}}, 123.0, 0, 2, "7\n"},
        ValueLineCutCase{"EndOfInputAfterTheCut", {{"12"}}, 12.0, 0, 2, ""},
        // The rest of the line is still discarded: its read comes after the failed one.
        ValueLineCutCase{"FailedReadAfterTheCut", {{"12"}, {"", 5, false}, {"7\n8\n"}}, 12.0, 5, 3, "8\n"},
        // The number whole in the first piece, the failure in its words:
        // the discard ends there, as at the end of input.
        ValueLineCutCase{"FailedReadInTheWordsAfter", {{"12 k"}, {"", 5, false}, {"g\n7\n"}}, 12.0, 5, 2, "g\n7\n"},
        ValueLineCutCase{"WordsAfterTheCut", {{"12 k"}, {"g\r\n7\n"}}, 12.0, 0, 2, "7\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every shape of a value line, after an opening line: the number stored as
// the reference stores it, and the line consumed through its LF, whatever
// follows the number. A lone CR ends no line, and a byte 26 ends the input.
TEST(ReadValueLine, TakesTheFirstNumberAndTheWholeLineOfEveryShape) {
  const struct {
    const char* line;
    const char* token;  // the number the line holds
    const char* rest;   // what the stream holds after it
  } cases[] = {
      {"5\n7\n", "5", "7\n"},
      {"-5\n7\n", "-5", "7\n"},
      {"+.5e+1\n7\n", "+.5e+1", "7\n"},
      {".18010896784161562991E-1\n7\n", ".18010896784161562991E-1", "7\n"},
      {"1234567890123456789012345678\n7\n", "1234567890123456789012345678", "7\n"},
      {"9e63\n7\n", "9e63", "7\n"},
      {"9e64\n7\n", "9e64", "7\n"},
      {"1e-64\r\n7\n", "1e-64", "7\n"},
      {"5\r\n7\n", "5", "7\n"},
      {"-2.5e3\r\n7\r\n", "-2.5e3", "7\r\n"},
      {"  \t5\n7\n", "5", "7\n"},
      {"\n\r\n \n5\n7\n", "5", "7\n"},
      {"12.5 kg\n7\n", "12.5", "7\n"},
      {"12.5\tkg\r\n7\n", "12.5", "7\n"},
      {"3 -1 7\n7\n", "3", "7\n"},
      {"5 \n7\n", "5", "7\n"},
      {"1\r2\n7\n", "1", "7\n"},
      {"5\r\r\n7\n", "5", "7\n"},
      {"5\r", "5", ""},
      {"5\x1a\n7\n", "5", ""},
      {"1e99999\r\n7\n", "1e99999", "7\n"},
  };
  for (const auto& c : cases) {
    FakePlatformScope fake;
    fake->AddInput(std::string("0\n") + c.line);
    ReadValueLine<struct TestStore>(StdIn);  // opens the stream
    ValueLine line = ReadValueLine<struct TestStore>(StdIn);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(line.value),
              reference::StoreDouble(reference::ValueOfToken(c.token).value).bits)
        << c.line;
    EXPECT_EQ(TakeIoResult(), 0) << c.line;
    EXPECT_EQ(Rest(), c.rest) << c.line;
  }
}

// A line whose first token is no number: 106, and the line is consumed
// all the same, so that the run ends with it read.
TEST(ReadValueLine, ALineThatIsNoNumberSets106AndIsConsumed) {
  for (const char* text : {"5x\r\n7\n", "1e\n7\n", "1e\r\n7\n", "- 5\n7\n", "1,5 kg\n7\n", "\xA0" "5\n7\n"}) {
    FakePlatformScope fake;
    fake->AddInput(std::string("0\n") + text);
    ReadValueLine<struct TestStore>(StdIn);
    ValueLine line = ReadValueLine<struct TestStore>(StdIn);
    EXPECT_EQ(line.kind, ValueLine::Kind::Other) << text;
    EXPECT_EQ(TakeIoResult(), kInvalidNumericInput) << text;
    EXPECT_EQ(Rest(), "7\n") << text;
  }
}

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
