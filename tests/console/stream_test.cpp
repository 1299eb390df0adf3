// The console streams against the in-memory platform.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "console/io_result.h"
#include "console/text_input.h"
#include "console/text_stream.h"
#include "support/case_name.h"
#include "support/fake_platform.h"

namespace prumer {
namespace {

using testing::FakePlatform;
using testing::FakePlatformScope;

// Runs the console streams against a scripted platform: a test opens a FakePlatformScope, queues
// input pieces, errors or handle kinds, uses the streams, then checks the bytes delivered and the
// system calls counted. StdIn, StdOut and the I/O result code are shared by the whole process, so
// the tests count on each scope starting them afresh. TakeIoResult also clears the code, while
// IoResult only looks at it. ReadAll drains a stream up to the end of input, and its limit keeps a
// stream that never ends from hanging the run.
std::string ReadAll(InputStream& s, int limit = 10000) {
  std::string out;
  for (int i = 0; i < limit; ++i) {
    int c = ReadChar(s);
    if (c == kEndOfInput) break;
    out += static_cast<char>(c);
  }
  return out;
}

TEST(InputStream, BindsOnFirstReadAndFetchesAtMost128Bytes) {
  FakePlatformScope fake;
  EXPECT_EQ(fake->handleRequests, 0);
  fake->AddInput(std::string(300, 'a'));
  EXPECT_EQ(ReadChar(StdIn), 'a');
  EXPECT_EQ(fake->handleRequests, 1);
  EXPECT_EQ(fake->StandardInput().reads, 1);
  // HandedOut is an index into the stream's storage, where the carry lies in front of the block,
  // so the carry's size is subtracted to get the bytes fetched.
  EXPECT_EQ(StdIn.HandedOut() - kInputCarry, 128);
  EXPECT_EQ(ReadAll(StdIn).size(), 299u);
  EXPECT_EQ(fake->StandardInput().reads, 4);  // 128 + 128 + 44, then the read of 0 bytes
}

TEST(InputStream, ChunksAcrossTheBufferBoundaryArriveInOrder) {
  FakePlatformScope fake;
  std::string expected;
  for (int i = 0; i < 5; ++i) {
    // The lengths are 37, 78, 119, 160 and 201. The last two exceed one piece of 128 and need
    // several reads; a letter of its own for each chunk makes a lost or swapped piece visible.
    std::string chunk(static_cast<std::size_t>(37 + i * 41), static_cast<char>('a' + i));
    fake->AddInput(chunk);
    expected += chunk;
  }
  EXPECT_EQ(ReadAll(StdIn), expected);
}

TEST(InputStream, Byte26EndsInputForGoodWithoutAskingTheSystemAgain) {
  FakePlatformScope fake;
  // The literal is split because B is a hex digit and would otherwise become part of the escape.
  fake->AddInput(std::string("A\x1A") + "B");
  fake->AddInput("more");
  EXPECT_EQ(ReadChar(StdIn), 'A');
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
  // Byte 26 is not consumed, so each later read meets it again and no fill is needed; "B" and
  // "more" are never delivered.
  EXPECT_EQ(fake->StandardInput().reads, 1);
  DiscardLine(StdIn);
  EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
  EXPECT_EQ(IoResult(), 0);
}

TEST(InputStream, AfterZeroBytesEveryReadIsEndOfInputWithoutASystemCall) {
  FakePlatformScope fake;
  fake->AddInput("x");
  EXPECT_EQ(ReadChar(StdIn), 'x');
  EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
  fake->AddInput("late");
  EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
  DiscardLine(StdIn);
  // One read for "x" and one that returned 0 bytes. The second made Fill store a byte 26, which
  // later reads find, so "late" is never fetched.
  EXPECT_EQ(fake->StandardInput().reads, 2);
  EXPECT_EQ(IoResult(), 0);
}

TEST(InputStream, MissingHandleGives104AndIsRetried) {
  FakePlatformScope fake;
  fake->missing[StdHandleId::Input] = true;
  EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
  EXPECT_EQ(TakeIoResult(), kNoInputHandle);
  // The stream stays closed after the failure, which is why the next read looks for the handle
  // again.
  EXPECT_FALSE(StdIn.IsOpen());
  fake->missing[StdHandleId::Input] = false;
  fake->AddInput("7");
  EXPECT_EQ(ReadChar(StdIn), '7');
}

TEST(InputStream, FailedReadSetsTheSystemCodeAndAsksAgainNextTime) {
  FakePlatformScope fake;
  // A step holds the bytes, the error code and the broken-pipe flag. With the flag false, Fill
  // passes the error on without marking the end of input, so the next read asks the system again.
  fake->input.steps.push_back({"", 5, false});
  fake->AddInput("ok");
  EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
  EXPECT_EQ(TakeIoResult(), 5);
  EXPECT_EQ(ReadAll(StdIn), "ok");
}

TEST(InputStream, BrokenPipeIsTheEndOfInputWithoutACode) {
  FakePlatformScope fake;
  // The same kind of failure with the flag set: Fill marks the end of input and drops the code,
  // and the second ReadChar is answered without another system read.
  fake->input.steps.push_back({"", 109, true});
  EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
  EXPECT_EQ(IoResult(), 0);
  EXPECT_EQ(ReadChar(StdIn), kEndOfInput);
  EXPECT_EQ(fake->StandardInput().reads, 1);
}

TEST(InputStream, PutBackDeliversTheSameByteAgainAlsoAfterARefill) {
  FakePlatformScope fake;
  fake->AddInput("a");
  fake->AddInput("b");
  EXPECT_EQ(ReadChar(StdIn), 'a');
  EXPECT_EQ(ReadChar(StdIn), 'b');  // needed a second fetch
  // The byte put back is the first of its piece, so the step back lands at the very start of what
  // the second fetch delivered.
  PutBack(StdIn);
  EXPECT_EQ(ReadChar(StdIn), 'b');
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct DiscardCase {
  const char* name;
  std::string input;
  std::string rest;  // what is read after one DiscardLine
};

// GoogleTest finds this through the argument's namespace and shows the case's name in a failure
// instead of its raw bytes.
void PrintTo(const DiscardCase& c, std::ostream* os) { *os << c.name; }

class DiscardLineTest : public ::testing::TestWithParam<DiscardCase> {};

TEST_P(DiscardLineTest, ConsumesThroughTheLineFeed) {
  FakePlatformScope fake;
  fake->AddInput(GetParam().input);
  DiscardLine(StdIn);
  EXPECT_EQ(ReadAll(StdIn), GetParam().rest);
  EXPECT_EQ(IoResult(), 0);
}

// In the long case the line feed is byte 1001, in the eighth piece of 128, so discarding must go
// on across fills. Byte 26 stops it before the line feed, leaving "cd" out of reach. The empty
// line shows that just one line feed is taken.
INSTANTIATE_TEST_SUITE_P(
    Lines, DiscardLineTest,
    ::testing::Values(DiscardCase{"Lf", "5\nnext", "next"}, DiscardCase{"CrLf", "5\r\nnext", "next"},
                      DiscardCase{"LoneCrDoesNotEndALine", "1\r2\nnext", "next"},
                      DiscardCase{"LongerThanTheBuffer", std::string(1000, 'z') + "\nnext", "next"},
                      DiscardCase{"EndOfInputStops", "no line feed", ""},
                      DiscardCase{"Byte26Stops", std::string("ab\x1A\ncd"), ""},
                      DiscardCase{"EmptyLine", "\n\nx", "\nx"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every kind of handle but a character device.
TEST(OutputStream, WithoutLineFlushingNothingReachesTheSystemBeforeTheBufferFills) {
  for (HandleKind kind : {HandleKind::Other, HandleKind::File, HandleKind::Pipe}) {
    FakePlatformScope fake;
    fake->kinds[StdHandleId::Output] = kind;
    // 32 characters and the line break make 34 bytes, well below the 128 that would force a write.
    WriteText(StdOut, u"Zadej hodnoty _ ukonci zapornym.");
    WriteLineBreak(StdOut);
    EXPECT_TRUE(fake->writes.empty()) << static_cast<int>(kind);
    WriteOut(StdOut);
    ASSERT_EQ(fake->writes.size(), 1u);
    EXPECT_EQ(fake->writes[0].bytes, "Zadej hodnoty _ ukonci zapornym.\r\n");
  }
}

TEST(OutputStream, OnACharacterDeviceEachLineBreakHandsTheLineOver) {
  FakePlatformScope fake;
  fake->kinds[StdHandleId::Output] = HandleKind::CharDevice;
  WriteText(StdOut, u"abc");
  // Text alone does not go out even on a character device; the line break is what triggers the
  // write.
  EXPECT_TRUE(fake->writes.empty());
  WriteLineBreak(StdOut);
  WriteText(StdOut, u"de");
  WriteLineBreak(StdOut);
  ASSERT_EQ(fake->writes.size(), 2u);
  EXPECT_EQ(fake->writes[0].bytes, "abc\r\n");
  EXPECT_EQ(fake->writes[1].bytes, "de\r\n");
}

TEST(OutputStream, AWriteOfExactlyTheFreeSpaceHandsOverAFullBuffer) {
  FakePlatformScope fake;
  WriteField(StdOut, std::string(28, 'a'), 0);
  // 28 + 100 fills the 128 bytes exactly, and the buffer goes out at once rather than at the next
  // write. The 300 bytes after it make two more full writes and leave 44.
  WriteField(StdOut, std::string(100, 'b'), 0);
  ASSERT_EQ(fake->writes.size(), 1u);
  EXPECT_EQ(fake->writes[0].bytes.size(), 128u);
  EXPECT_EQ(StdOut.pos, 0);
  WriteField(StdOut, std::string(300, 'c'), 0);
  EXPECT_EQ(fake->writes.size(), 3u);
  EXPECT_EQ(StdOut.pos, 44);
}

TEST(OutputStream, MissingOrUnknownHandleGives105DropsTheBytesAndRetries) {
  for (bool unknown : {false, true}) {
    FakePlatformScope fake;
    if (unknown) {
      fake->kinds[StdHandleId::Output] = HandleKind::Unknown;
    } else {
      fake->missing[StdHandleId::Output] = true;
    }
    WriteText(StdOut, u"lost");
    // The text and the line break each try to open the stream, hence two closed handles in the
    // unknown case.
    WriteLineBreak(StdOut);
    EXPECT_EQ(TakeIoResult(), kNoOutputHandle);
    EXPECT_EQ(fake->closed.size(), unknown ? 2u : 0u);  // the handle of unknown kind is closed, each try
    fake->missing[StdHandleId::Output] = false;
    fake->kinds[StdHandleId::Output] = HandleKind::Other;
    WriteText(StdOut, u"kept");
    WriteOut(StdOut);
    // Only "kept" arrives: bytes written while there was no usable handle were not held for later.
    EXPECT_EQ(fake->Written(StdHandleId::Output), "kept");
  }
}

TEST(OutputStream, FailedWriteOutSetsTheCodeEmptiesTheBufferAndDropsTheRestOfTheItem) {
  FakePlatformScope fake;
  fake->writeErrors[FakePlatform::HandleOf(StdHandleId::Output)] = 28;
  WriteField(StdOut, std::string(200, 'x'), 0);  // fills once, the write fails: 72 bytes dropped
  EXPECT_EQ(StdOut.pos, 0);
  WriteField(StdOut, "after", 0);  // later items still go into the buffer
  EXPECT_EQ(StdOut.pos, 5);
  EXPECT_EQ(TakeIoResult(), 28);
  fake->writeErrors.clear();
  WriteOut(StdOut);
  // The failed write is recorded as well, so the successful one is looked up as the last.
  EXPECT_EQ(fake->writes.back().bytes, "after");
  EXPECT_EQ(IoResult(), 0);  // success leaves the code alone
}

TEST(OutputStream, LaterFailureOverwritesTheCodeAndSuccessNeverClearsIt) {
  FakePlatformScope fake;
  SetIoResult(5);
  // Setting 0 is no reset; only taking the code clears it.
  SetIoResult(0);
  EXPECT_EQ(IoResult(), 5);
  SetIoResult(32);
  EXPECT_EQ(TakeIoResult(), 32);
  EXPECT_EQ(IoResult(), 0);
}

// The width is a minimum: 42 in 5 gets three blanks, 123 in 1 is written whole.
struct IntegerCase {
  std::int64_t value;
  std::int32_t width;
  std::string text;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.value << "/" << c.width; }

class WriteIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(WriteIntegerTest, WritesMinimalDigitsInTheField) {
  FakePlatformScope fake;
  WriteInteger(StdOut, GetParam().value, GetParam().width);
  WriteOut(StdOut);
  EXPECT_EQ(fake->Written(StdHandleId::Output), GetParam().text);
}

// INT64_MIN has no positive counterpart in 64 bits, so its digits cannot come from a plain
// negation; 3000000000 does not fit a signed 32-bit value.
INSTANTIATE_TEST_SUITE_P(Values, WriteIntegerTest,
                         ::testing::Values(IntegerCase{0, 0, "0"}, IntegerCase{4, 0, "4"}, IntegerCase{-7, 0, "-7"},
                                           IntegerCase{-2147483648LL, 0, "-2147483648"},
                                           IntegerCase{42, 5, "   42"}, IntegerCase{123, 1, "123"},
                                           IntegerCase{INT64_MIN, 0, "-9223372036854775808"},
                                           IntegerCase{3000000000LL, 0, "3000000000"}),
                         [](const auto& info) {
                           // A test name may not hold a minus sign, so the value is spelled out
                           // first.
                           return testing::SpellText(std::to_string(info.param.value)) + "_Width" +
                                  std::to_string(info.param.width);
                         });

TEST(OutputStream, PaddingComesInPiecesOf64) {
  FakePlatformScope fake;
  fake->kinds[StdHandleId::Output] = HandleKind::CharDevice;
  // 70 less 3 characters leaves 67 blanks, one piece of 64 and one of 3.
  WriteText(StdOut, u"abc", 70);
  WriteLineBreak(StdOut);
  EXPECT_EQ(fake->Written(StdHandleId::Output), std::string(67, ' ') + "abc\r\n");
}

TEST(OutputStream, PaddingStopsEarlyAfterAFullPieceWhenTheCodeIsSet) {
  FakePlatformScope fake;
  fake->writeErrors[FakePlatform::HandleOf(StdHandleId::Output)] = 28;
  // 300 blanks: pieces of 64 fill the buffer at 128 and the write fails; the
  // check after that piece stops the padding, and the text itself follows.
  WriteField(StdOut, "t", 301);
  // The single attempt carried 128 blanks. The other 172 were never produced, and the position of
  // 1 is the "t" alone.
  EXPECT_EQ(fake->writes.size(), 1u);
  EXPECT_EQ(StdOut.pos, 1);
  EXPECT_EQ(TakeIoResult(), 28);
}

TEST(OutputStream, TextLongerThanItsFieldIsWrittenWhole) {
  FakePlatformScope fake;
  WriteField(StdOut, "123456", 3);
  WriteOut(StdOut);
  EXPECT_EQ(fake->Written(StdHandleId::Output), "123456");
}

TEST(EndRun, WritesOutTheOutputStreamsGivesBackTheInputAndExitsWithTheCode) {
  FakePlatformScope fake;
  WriteText(StdOut, u"pending");
  // Stays -1 if no write happens; otherwise it records how often the input had been given back at
  // the time of the write, so 0 proves the order.
  int givenBackAtWrite = -1;
  fake->onWrite = [&](Handle) { givenBackAtWrite = fake->givenBack; };
  // The fake platform's exit throws ProcessExit, which lets the test go on after a call that does
  // not return.
  try {
    EndRun(3);
    FAIL() << "EndRun returned";
  } catch (const testing::ProcessExit& e) {
    EXPECT_EQ(e.code, 3);
  }
  EXPECT_EQ(fake->Written(StdHandleId::Output), "pending");
  EXPECT_EQ(fake->Written(StdHandleId::Error), "");  // never opened, left alone
  // Once, after the output and before the process ends.
  EXPECT_EQ(givenBackAtWrite, 0);
  EXPECT_EQ(fake->givenBack, 1);
}

TEST(IoCheck, ReturnsQuietlyOnZeroAndEndsTheRunOtherwise) {
  FakePlatformScope fake;
  // TestCheck is only a tag for the template and needs no definition. With the code at 0 the call
  // must return, since an exception here would fail the test.
  IoCheck<struct TestCheck>();
  SetIoResult(106);
  EXPECT_THROW(IoCheck<struct TestCheck>(), testing::ProcessExit);  // no error hook installed: plain exit 1
}

}  // namespace
}  // namespace prumer
