// The read-ahead against plain reads of 128 bytes of the same scripted
// input: the same answer to every request, the same position at the end,
// far fewer calls.
#include "platform/read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "support/scripted_input.h"

namespace prumer::testing {
namespace {

std::size_t Requests(std::size_t count) { return count; }

struct Case {
  const char* name;
  InputScript script;
  std::size_t requests;
  bool failsAfterData = false;  // the plain reads meet an error after delivering bytes
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

InputScript File(std::size_t size) {
  InputScript s;
  s.content = PseudoRandomBytes(size, 12345);
  return s;
}

InputScript Pipe(std::size_t size) {
  InputScript s = File(size);
  s.pipe = true;
  return s;
}

template <typename Change>
InputScript With(InputScript s, Change change) {
  change(s);
  return s;
}

InputScript InBlocks(InputScript s, std::int32_t blockSize) {
  s.blockSize = blockSize;
  return s;
}

std::vector<Case> Cases() {
  return {
      {"FileShorterThanABlock", File(1000), Requests(20)},
      {"FileOfSeveralBlocks", File(200000), Requests(2000)},
      {"FileLeftInTheSecondBlock", File(200000), Requests(700)},
      {"FileLeftAtABlockEdge", File(200000), Requests(512)},
      {"FileEmpty", File(0), Requests(3)},
      {"FileHandedOverPartRead", With(File(100000), [](InputScript& s) { s.startOffset = 1000; }), Requests(300)},
      {"FileHandedOverAtItsEnd", With(File(5000), [](InputScript& s) { s.startOffset = 5000; }), Requests(3)},
      // A plain read at the short end of the first block finds the file grown.
      {"FileGrownPastAShortBlock",
       With(File(200000), [](InputScript& s) { s.reachable = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 200000}; }),
       Requests(2000)},
      // The reader catches up with the writer and then gets short pieces.
      {"FileGrowingSlowerThanRead", With(File(30000), [](InputScript& s) { s.reachable = Steps(1000, 100, 30000); }),
       Requests(2000)},
      {"FileGrowingByOddAmounts", With(File(30000), [](InputScript& s) { s.reachable = Steps(1000, 77, 30000); }),
       Requests(2000)},
      {"DiskErrorAfterTheFirstBlock", With(File(200000), [](InputScript& s) { s.errorAt = 70000; }), Requests(2000),
       true},
      {"DeviceErrorAfterTheFirstBlock",
       With(File(200000),
            [](InputScript& s) {
              s.errorAt = 70000;
              s.bytesBeforeErrorDelivered = false;
            }),
       Requests(2000), true},
      {"DiskErrorInsideTheFirstBlock", With(File(200000), [](InputScript& s) { s.errorAt = 1000; }), Requests(20),
       true},
      {"DeviceErrorInsideTheFirstBlock",
       With(File(200000),
            [](InputScript& s) {
              s.errorAt = 1000;
              s.bytesBeforeErrorDelivered = false;
            }),
       Requests(20), true},
      {"DiskErrorPastAShortEnd",
       With(File(200000),
            [](InputScript& s) {
              s.reachable = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 200000};
              s.errorAt = 1100;
              s.bytesBeforeErrorDelivered = false;
            }),
       Requests(20), true},
      {"PipeWrittenAtOnce", Pipe(200000), Requests(2000)},
      {"PipeLeftInTheSecondCopy", Pipe(200000), Requests(700)},
      {"PipeEmpty", Pipe(0), Requests(3)},
      {"PipeWrittenInPages", With(Pipe(100000), [](InputScript& s) { s.reachable = Steps(4096, 4096, 100000); }),
       Requests(1000)},
      {"PipeWrittenInOddPieces", With(Pipe(50000), [](InputScript& s) { s.reachable = Steps(1000, 1000, 50000); }),
       Requests(1000)},
      {"PipeWriterSlowerThanReader", With(Pipe(5000), [](InputScript& s) { s.reachable = Steps(0, 10, 5000); }),
       Requests(1000)},
      {"PipeCopiesSmallerThanABlock", With(Pipe(100000), [](InputScript& s) { s.peekCapacity = 4096; }),
       Requests(1000)},
      {"PipeCopyRefusedAtTheStart", With(Pipe(10000), [](InputScript& s) { s.peekRefusedFrom = 0; }), Requests(100)},
      {"PipeCopyRefusedLater",
       With(Pipe(100000),
            [](InputScript& s) {
              s.peekCapacity = 1000;
              s.peekRefusedFrom = 3;
            }),
       Requests(1000)},
      {"PipeNotNowAtTimes",
       With(Pipe(100000),
            [](InputScript& s) {
              s.peekCapacity = 1000;
              s.peekNotNow = {0, 2, 3};
            }),
       Requests(1000)},
      // Blocks that are no multiple of the request size.
      {"FileInOddBlocks", InBlocks(File(20000), 300), Requests(200)},
      {"FileGrowingInOddBlocks",
       InBlocks(With(File(30000), [](InputScript& s) { s.reachable = Steps(1000, 77, 30000); }), 333), Requests(2000)},
      {"DeviceErrorInOddBlocks",
       InBlocks(With(File(20000),
                     [](InputScript& s) {
                       s.errorAt = 5000;
                       s.bytesBeforeErrorDelivered = false;
                     }),
                333),
       Requests(200), true},
      {"PipeInOddBlocks", InBlocks(With(Pipe(30000), [](InputScript& s) { s.reachable = Steps(1000, 1000, 30000); }), 300),
       Requests(300)},
      {"PipeWrittenInOddAmounts", With(Pipe(150000), [](InputScript& s) { s.reachable = Steps(333, 333, 150000); }),
       Requests(1500)},
      // Steps of 32 KiB inside blocks, their ends anywhere in a piece.
      {"PipeOfManyBlocks", Pipe(1000000), Requests(8000)},
      {"PipeInBlocksOfAStepAndABit", InBlocks(Pipe(300000), kPipeStep + 200), Requests(2500)},
      // Copies stopped short, below a piece, while the pipe holds more.
      {"PipeCopiesShorterThanAPiece", With(Pipe(20000), [](InputScript& s) { s.peekCapacity = 48; }), Requests(200)},
      {"PipeCopiesOfAPieceAndABit", With(Pipe(20000), [](InputScript& s) { s.peekCapacity = 129; }), Requests(200)},
  };
}

class ReadAheadTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReadAheadTest, AnswersAndLeavesTheInputAsPlainReads) {
  const Case& c = GetParam();
  Comparison r = CompareWithPlainReads(c.script, c.requests);
  EXPECT_TRUE(r.keptIntact);
  EXPECT_TRUE(r.endMarked);
  ASSERT_EQ(r.readAhead.size(), r.plain.size());
  for (std::size_t i = 0; i < r.plain.size(); ++i) {
    ASSERT_EQ(r.readAhead[i].count, r.plain[i].count) << "request " << i;
    ASSERT_EQ(r.readAhead[i].error, r.plain[i].error) << "request " << i;
    ASSERT_TRUE(r.readAhead[i].bytes == r.plain[i].bytes) << "request " << i;
  }
  EXPECT_EQ(r.readAheadPosition, r.plainPosition);
  if (c.failsAfterData) {
    auto failure = std::find_if(r.plain.begin(), r.plain.end(), [](const Answer& a) { return a.error != 0; });
    ASSERT_NE(failure, r.plain.end());
    EXPECT_NE(failure, r.plain.begin());
  }
}

struct Ended {};

// A signal that gives back the input and ends the process may arrive at any
// moment of any request, a fill's included: the input is then left as
// plain reads leave it just before that request or just after it.
TEST_P(ReadAheadTest, ASignalAtAnyMomentLeavesTheInputAsPlainReads) {
  const Case& c = GetParam();
  std::vector<std::size_t> plainAfter;  // [i]: the position once i requests are answered
  {
    ScriptedInput plain(c.script);
    std::vector<unsigned char> buffer(kInputPiece);
    plainAfter.push_back(plain.Position());
    for (std::size_t i = 0; i < c.requests; ++i) {
      plain.AdvanceTo(static_cast<int>(i));
      ReadOutcome r = plain.Read(0, buffer.data(), kInputPiece);
      plainAfter.push_back(plain.Position());
      if (r.count == 0 && r.error == 0) break;
    }
  }
  for (int moment = 0;; ++moment) {
    ScriptedInput ahead(c.script);
    ahead.signalAt = moment;
    auto reader = std::make_unique<PieceReader>(ahead, 0);
    std::size_t givenBackAt = SIZE_MAX;
    ahead.onSignal = [&] {
      reader->readAhead().GiveBack();
      givenBackAt = ahead.Position();
      throw Ended{};
    };
    std::size_t request = 0;
    try {
      for (; request + 1 < plainAfter.size(); ++request) {
        ahead.AdvanceTo(static_cast<int>(request));
        reader->Request();
      }
      reader->readAhead().GiveBack();
    } catch (const Ended&) {
    }
    if (givenBackAt == SIZE_MAX) break;  // past the last moment: no signal came
    std::size_t before = plainAfter[request];
    std::size_t after = plainAfter[std::min(request + 1, plainAfter.size() - 1)];
    ASSERT_TRUE(givenBackAt == before || givenBackAt == after)
        << "moment " << moment << " in request " << request << ": at " << givenBackAt << ", plain reads " << before
        << " or " << after;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadAheadTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The point of it all: a megabyte read 128 bytes at a time costs a few
// system calls per block, not one per request: a file's four (the ending
// signals held and released, its position, the read), a pipe's nine for
// its copy and seven for each step of 32 KiB taken.
TEST(ReadAheadCalls, AreAFewPerBlock) {
  const std::size_t size = 1 << 20;
  const std::size_t blocks = size / kInputBlock;
  for (bool pipe : {false, true}) {
    InputScript script = pipe ? Pipe(size) : File(size);
    Comparison r = CompareWithPlainReads(script, size / 128 + 1);
    EXPECT_EQ(r.plainCalls, static_cast<int>(size / 128 + 1));
    EXPECT_LE(r.readAheadCalls, static_cast<int>((pipe ? 9 + 2 * 7 : 4) * blocks + 12)) << (pipe ? "pipe" : "file");
  }
}

// A handle of any kind that is not read ahead (a terminal, a socket, one
// whose kind cannot be told): its kind is asked once, then each request is
// one plain read, and the end gives nothing back.
TEST(ReadAheadKinds, OthersThanFileAndPipeAreReadPlainly) {
  for (bool pipe : {false, true}) {
    for (HandleKind kind : {HandleKind::CharDevice, HandleKind::Other, HandleKind::Unknown}) {
      InputScript script = With(pipe ? Pipe(10000) : File(10000), [&](InputScript& s) { s.kind = kind; });
      Comparison r = CompareWithPlainReads(script, 100);
      std::string label = std::string(pipe ? "pipe" : "file") + " told as " + std::to_string(static_cast<int>(kind));
      EXPECT_TRUE(r.readAhead == r.plain) << label;
      EXPECT_EQ(r.readAheadPosition, r.plainPosition) << label;
      EXPECT_EQ(r.readAheadCalls, r.plainCalls + 2) << label;  // the kind asked once
    }
  }
}

// Another reader of the same open file or pipe moves its position, or takes
// bytes, while the read-ahead holds a block: at its next fill, or a pipe's
// next step, it reads plainly from where the input then stands, one call a
// request.
TEST(ReadAheadOtherReader, TurnsItToPlainReadsAtTheNextFill) {
  for (bool pipe : {false, true}) {
    InputScript script = pipe ? Pipe(300000) : File(300000);
    script.otherReaderAt = 300;  // inside the first block
    script.otherReaderTakes = 5000;
    ScriptedInput input(script);
    PieceReader reader(input, 0);
    for (int i = 0; i < 1000; ++i) {
      input.AdvanceTo(i);
      ASSERT_EQ(reader.Request().count, 128) << i;
    }
    int before = input.calls;
    std::size_t at = input.Position();
    for (int i = 1000; i < 1100; ++i) ASSERT_EQ(reader.Request().count, 128);
    EXPECT_EQ(input.calls - before, 100) << (pipe ? "pipe" : "file");
    EXPECT_EQ(input.Position(), at + 100 * 128) << (pipe ? "pipe" : "file");
  }
}

// When the other reader comes after the last fill, the end leaves the
// input where that reader left it: a file is not set back under it, and a
// pipe gives up what it no longer holds.
TEST(ReadAheadOtherReader, KeepsItsPositionAtTheEnd) {
  for (bool pipe : {false, true}) {
    InputScript script = pipe ? Pipe(300000) : File(300000);
    script.otherReaderAt = 100;
    script.otherReaderTakes = 5000;
    ScriptedInput input(script);
    PieceReader reader(input, 0);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(reader.Request().count, 128);
    input.AdvanceTo(100);
    std::size_t taken = input.Position();
    reader.readAhead().GiveBack();
    EXPECT_EQ(input.Position(), taken) << (pipe ? "pipe" : "file");
  }
}

// Giving back before any read makes no call; giving back twice gives
// nothing back twice; reading goes on from where it was given back.
TEST(ReadAheadGiveBack, IsHarmlessBeforeReadsAndWhenRepeated) {
  for (bool pipe : {false, true}) {
    InputScript script = pipe ? Pipe(300000) : File(300000);
    ScriptedInput input(script);
    PieceReader reader(input, 0);
    reader.readAhead().GiveBack();
    EXPECT_EQ(input.calls, 0);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(reader.Request().count, 128);
    reader.readAhead().GiveBack();
    EXPECT_EQ(input.Position(), 1280u);
    reader.readAhead().GiveBack();
    EXPECT_EQ(input.Position(), 1280u);
    Answer next = reader.Request();
    EXPECT_TRUE(next.bytes == script.content.substr(1280, 128)) << (pipe ? "pipe" : "file");
    reader.readAhead().GiveBack();
    EXPECT_EQ(input.Position(), 1408u) << (pipe ? "pipe" : "file");
  }
}

// A pipe's writer is never held up for a whole block: once 32 KiB are
// handed out they leave the pipe, while the copy still holds the rest.
TEST(ReadAheadPipe, TakesWhatWasHandedOutEveryStep) {
  InputScript script = Pipe(200000);
  ScriptedInput input(script);
  PieceReader reader(input, 0);
  std::size_t most = 0;
  for (int i = 0; i < 1500; ++i) {
    ASSERT_EQ(reader.Request().count, 128);
    std::size_t handedOut = static_cast<std::size_t>(i + 1) * 128;
    most = std::max(most, handedOut - input.Position());
  }
  EXPECT_LE(most, static_cast<std::size_t>(kPipeStep));
  EXPECT_GE(input.Position(), 1500u * 128 - kPipeStep);
}

}  // namespace
}  // namespace prumer::testing
