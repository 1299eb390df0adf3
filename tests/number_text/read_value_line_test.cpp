// ReadValueLine over the fake platform: every shape of a line, lines cut
// by the end of the bytes handed out, and lines read from a file or a pipe
// read ahead against the same input read plainly, 128 bytes a read: the
// same values, the same I/O results, and the input left at the same place.
// Nothing the program or the system can see depends on where blocks,
// copies and steps begin and end. (Another reader of the same input is
// where it differs, by design: read_ahead_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "console/console_hooks.h"
#include "console/io_result.h"
#include "console/text_input.h"
#include "number_text/read_value_line.h"
#include "reference/reference.h"
#include "support/fake_platform.h"
#include "support/scripted_input.h"

namespace prumer {
namespace {

using testing::FakePlatformScope;
using testing::InputScript;
using testing::ScriptedInput;
using testing::Steps;

std::string Rest() {
  std::string out;
  for (int c = ReadChar(StdIn); c != kEndOfInput; c = ReadChar(StdIn)) out += static_cast<char>(c);
  return out;
}

// ReadValueLine on a line cut by the end of the buffered bytes: it reads as
// ReadReal, its store and DiscardLine would, with one system read per
// refill; a failed read is not asked again within the token.
struct ValueLineCutCase {
  const char* name;
  std::vector<testing::InputStep> reads;  // after the first piece
  double value;
  std::int32_t code;
  int systemReads;
  std::string rest;  // what the stream holds after the line
};

void PrintTo(const ValueLineCutCase& c, std::ostream* os) { *os << c.name; }

class ValueLineCutTest : public ::testing::TestWithParam<ValueLineCutCase> {};

TEST_P(ValueLineCutTest, ReadsAsReadRealWould) {
  FakePlatformScope fake;
  for (const auto& step : GetParam().reads) fake->input.steps.push_back(step);
  ReadChar(StdIn);  // opens the stream with the first piece
  PutBack(StdIn);
  ValueLine line = ReadValueLine<struct TestStore>(StdIn);
  // A failed read makes the line one that the dialogue checks at once.
  EXPECT_EQ(line.kind, GetParam().code == 0 ? ValueLine::Kind::Small : ValueLine::Kind::Other);
  EXPECT_EQ(line.value, GetParam().value);
  EXPECT_EQ(TakeIoResult(), GetParam().code);
  EXPECT_EQ(fake->StandardInput().reads, GetParam().systemReads);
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

struct Overflow {};
[[noreturn]] void ThrowOverflow(int, const void*) { throw Overflow{}; }

// Deterministic lines of every shape the reading meets: short and long
// numbers, blanks, trailing words, tokens of 64 bytes and more, lines
// longer than a piece, a byte 26, a word that is no number.
std::string Lines(std::uint32_t seed, int count, bool withEnding) {
  std::uint32_t x = seed;
  auto below = [&](std::uint32_t n) {
    x = x * 1664525u + 1013904223u;
    return (x >> 8) % n;
  };
  auto digits = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + below(10));
    return d;
  };
  std::string text;
  for (int i = 0; i < count; ++i) {
    switch (below(16)) {
      case 0: text += "\n"; break;
      case 1: text += "  \t "; text += digits(3) + "\n"; break;
      case 2: text += digits(2) + " and words\n"; break;
      case 3: text += digits(1 + static_cast<int>(below(5))) + "\r\n"; break;
      case 4: text += digits(64) + "\n"; break;
      case 5: text += digits(70) + " rest\n"; break;
      case 6: text += digits(3) + std::string(150 + below(200), ' ') + "tail\n"; break;
      case 7: text += digits(12) + "." + digits(9) + "e-" + digits(1) + "\n"; break;
      case 8: text += "1e"; text += digits(3) + "\n"; break;
      default: text += digits(1 + static_cast<int>(below(20))) + "." + digits(static_cast<int>(below(9))) + "\n"; break;
    }
  }
  if (withEnding) {
    switch (below(4)) {
      case 0: text += "-1\nleft for the next reader\n"; text += digits(300); break;
      case 1: text += "12\x1A" "34\n"; break;
      case 2: text += "seven\n"; text += digits(500); break;
      default: text += '-'; text += digits(2) + "\n\nmore\n"; break;
    }
  }
  return text;
}

struct Outcome {
  std::vector<std::string> steps;
  std::size_t position = 0;
};

std::string Stored(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return std::to_string(bits);
}

// What the dialogue reads, one value line a step; then the closing line.
// The run ends where the program's would: a negative value, the end of input, an I/O error, an
// overflow. Plainly, the input is told as a kind that is not read ahead.
Outcome Read(InputScript script, std::int32_t blockSize, bool plainly) {
  FakePlatformScope fake;
  script.blockSize = blockSize;
  if (plainly) script.kind = HandleKind::Other;
  fake->input = script;
  ScriptedInput& input = fake->StandardInput();
  SetErrorHook(ThrowOverflow);
  Outcome o;
  try {
    for (int line = 0;; ++line) {
      input.AdvanceTo(line);
      ValueLine read = ReadValueLine<struct TestStore>(StdIn);
      bool found = read.kind != ValueLine::Kind::None;
      double stored = read.value;
      int io = TakeIoResult();
      o.steps.push_back(Stored(stored) + (found ? " found " : " none ") + std::to_string(io));
      if (io != 0 || !found || stored < 0.0) break;
    }
    DiscardLine(StdIn);
    o.steps.push_back("closing " + std::to_string(TakeIoResult()));
  } catch (const Overflow&) {
    o.steps.push_back("overflow");
  }
  SetErrorHook(nullptr);
  o.position = fake->PositionGivenBack();
  return o;
}

struct Case {
  const char* name;
  bool pipe;
  // The script for an input of size bytes, the seed's own where it tells.
  void (*change)(InputScript&, std::size_t size, std::uint32_t seed);
  std::int32_t blockSize = kInputBlock;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"File", false, [](InputScript&, std::size_t, std::uint32_t) {}},
    {"FileInSmallBlocks", false, [](InputScript&, std::size_t, std::uint32_t) {}, 300},
    {"FileInBlocksOfAPieceAndABit", false, [](InputScript&, std::size_t, std::uint32_t) {}, 129},
    {"FileGrowing", false, [](InputScript& s, std::size_t n, std::uint32_t) { s.reachable = Steps(100, 37, n); }, 1000},
    {"FileHandedOverPartRead", false, [](InputScript& s, std::size_t, std::uint32_t) { s.startOffset = 77; }},
    {"FileWithDiskError", false, [](InputScript& s, std::size_t n, std::uint32_t seed) { s.errorAt = n * seed / 41; },
     300},
    {"FileWithDeviceError", false,
     [](InputScript& s, std::size_t n, std::uint32_t seed) {
       s.errorAt = n * seed / 41;
       s.bytesBeforeErrorDelivered = false;
     },
     300},
    {"Pipe", true, [](InputScript&, std::size_t, std::uint32_t) {}},
    {"PipeInSmallBlocks", true, [](InputScript&, std::size_t, std::uint32_t) {}, 300},
    {"PipeWrittenInPieces", true, [](InputScript& s, std::size_t n, std::uint32_t) { s.reachable = Steps(50, 61, n); }},
    {"PipeInSmallCopies", true, [](InputScript& s, std::size_t, std::uint32_t) { s.peekCapacity = 100; }},
    {"PipeInCopiesOfOneByte", true, [](InputScript& s, std::size_t, std::uint32_t) { s.peekCapacity = 1; }},
    {"PipeNotNowAtTimes", true,
     [](InputScript& s, std::size_t, std::uint32_t) {
       s.peekCapacity = 333;
       s.peekNotNow = {0, 3, 4, 9};
     }},
    {"PipeRefusedLater", true,
     [](InputScript& s, std::size_t, std::uint32_t) {
       s.peekCapacity = 500;
       s.peekRefusedFrom = 4;
     }},
    {"PipeInCopiesOfAPieceAndABit", true, [](InputScript& s, std::size_t, std::uint32_t) { s.peekCapacity = 129; }},
};

class ReadAheadLinesTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReadAheadLinesTest, ReadAndLeaveTheInputAsPlainReads) {
  const Case& c = GetParam();
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    InputScript script;
    script.pipe = c.pipe;
    script.content = Lines(seed, 20 + static_cast<int>(seed * 7 % 300), seed % 5 != 0);
    c.change(script, script.content.size(), seed);
    Outcome plain = Read(script, c.blockSize, true);
    Outcome ahead = Read(script, c.blockSize, false);
    for (std::size_t i = 0; i < std::min(ahead.steps.size(), plain.steps.size()); ++i) {
      ASSERT_EQ(ahead.steps[i], plain.steps[i]) << "seed " << seed << " step " << i;
    }
    ASSERT_EQ(ahead.steps.size(), plain.steps.size()) << "seed " << seed;
    ASSERT_EQ(ahead.position, plain.position) << "seed " << seed;
  }
}

// A line that starts right at the end of a piece, its LF in hand, when the
// next block cannot be read: the failed read comes at the same step, and
// no more often, as when read plainly.
TEST(ReadAheadLines, ALineFromAPieceEndMeetsAFailedBlockReadAsPlainReads) {
  for (bool device : {false, true}) {
    InputScript script;
    for (int i = 0; i < 128; ++i) script.content += "1\n";  // the line at 256 starts the third piece
    script.content += "12345\n" + std::string(200, '7');
    script.errorAt = 300;  // the second block
    script.bytesBeforeErrorDelivered = !device;
    Outcome plain = Read(script, 300, true);
    Outcome ahead = Read(script, 300, false);
    EXPECT_EQ(ahead.steps, plain.steps) << (device ? "device" : "disk");
    EXPECT_EQ(ahead.position, plain.position) << (device ? "device" : "disk");
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadAheadLinesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace prumer
