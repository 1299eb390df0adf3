// What the program leaves of its input for the next reader, as in
// `{ prumer; cat; } < file` and `producer | { prumer; cat; }`: its input
// stands at the end of the last read of 128 bytes it needed, counted from
// where the input stood when it started, on every way the run ends.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/program_under_test.h"
#include "e2e/run_process.h"

namespace prumer::e2e {
namespace {

constexpr std::size_t kPiece = 128;

// OutputCannotGrow: a normal run whose output file may not grow, which ends
// it in a report.
enum class Ending {
  Normal,
  NormalAtPieceEnd,
  NormalOnePastPieceEnd,
  EndOfInput,
  Invalid,
  ReadOverflow,
  ReadOverflowCrAtPieceEnd,
  SumOverflow,
  OutputCannotGrow
};

struct Handing {
  const char* name;
  In in;
  std::size_t offset;  // a file may be handed over part-read
};

struct Size {
  const char* name;
  std::size_t valueLines;
};

struct LeftCase {
  std::string name;
  std::string input;
  In in;
  std::size_t offset;
  Out out;
  std::size_t stop;  // the program has read exactly the bytes before this index
  int exitCode;
  std::string errClass;  // "" for no report
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

// Lines of values of varied length, so that no ending falls on a piece edge by accident.
std::string Values(std::size_t lines) {
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) text += std::to_string(i % 997) + "." + std::to_string(i % 13) + "\n";
  return text;
}

// What follows the point where the run ends: more than one read-ahead
// block of it, so that the program could see far beyond what it needs.
std::string Tail() {
  std::string text;
  for (int i = 0; text.size() < 80000; ++i) text += "rest " + std::to_string(i) + "\n";
  return text;
}

LeftCase Make(Ending ending, const Handing& handing, const Size& size) {
  static const char* const kEndingNames[] = {"Normal",      "NormalAtPieceEnd", "NormalOnePastPieceEnd",
                                             "EndOfInput",  "Invalid",          "ReadOverflow",
                                             "ReadOverflowCrAtPieceEnd", "SumOverflow", "OutputCannotGrow"};
  LeftCase c;
  c.name = std::string(kEndingNames[static_cast<int>(ending)]) + handing.name + size.name;
  c.in = handing.in;
  c.offset = handing.offset;
  c.out = ending == Ending::OutputCannotGrow ? Out::FileTooLarge : Out::Pipe;
  // Bytes before the offset are never seen: as values they would end the run.
  std::string before(handing.offset, 'x');
  for (std::size_t i = 99; i < before.size(); i += 100) before[i] = '\n';
  std::string body = Values(size.valueLines);
  c.exitCode = 1;
  switch (ending) {
    case Ending::OutputCannotGrow:
      body += "-1\nwaited\n";
      c.errClass = "EInOutError";
      break;
    case Ending::Normal:
    case Ending::NormalAtPieceEnd:
    case Ending::NormalOnePastPieceEnd: {
      body += "-1\n";
      // The final wait takes one line; padding with blanks puts its end where the case wants it.
      std::size_t want = ending == Ending::Normal ? 0 : ending == Ending::NormalAtPieceEnd ? 0 : 1;
      std::string wait = "waited\n";
      if (ending != Ending::Normal) {
        while ((body.size() + wait.size()) % kPiece != want) wait.insert(0, " ");
      }
      body += wait;
      c.exitCode = 0;
      break;
    }
    case Ending::EndOfInput: c.exitCode = 0; break;
    case Ending::Invalid:
      body += "12x\n";
      c.errClass = "EInOutError";
      break;
    case Ending::ReadOverflow:
      body += "1e5000\n";
      c.errClass = "EOverflow";
      break;
    case Ending::ReadOverflowCrAtPieceEnd: {
      // The CR after the number is read, and the fault comes before any
      // more of the line: its LF, the next piece's first byte, stays.
      std::string line = "1e5000\r";
      while ((body.size() + line.size()) % kPiece != 0) line.insert(0, " ");
      body += line;
      c.errClass = "EOverflow";
      break;
    }
    case Ending::SumOverflow:
      body += "1.7e308\n1.7e308\n";
      c.errClass = "EOverflow";
      break;
  }
  c.stop = handing.offset + body.size();
  c.input = before + body + (ending == Ending::ReadOverflowCrAtPieceEnd ? "\n" : "") +
            (ending == Ending::EndOfInput ? "" : Tail());
  return c;
}

std::vector<LeftCase> Cases() {
  const Handing handings[] = {{"File", In::File, 0}, {"FilePartRead", In::File, 1000}, {"Pipe", In::Pipe, 0}};
  // Short: the run ends within the first block a read-ahead would take;
  // past a step: inside it, once a pipe's first 32 KiB have left the pipe;
  // long: beyond it.
  const Size sizes[] = {{"Short", 40}, {"PastAStep", 6500}, {"Long", 12000}};
  std::vector<LeftCase> cases;
  for (const Size& size : sizes) {
    for (const Handing& handing : handings) {
      for (Ending ending : {Ending::Normal, Ending::NormalAtPieceEnd, Ending::NormalOnePastPieceEnd,
                            Ending::EndOfInput, Ending::Invalid, Ending::ReadOverflow,
                            Ending::ReadOverflowCrAtPieceEnd, Ending::SumOverflow,
                            Ending::OutputCannotGrow}) {
        cases.push_back(Make(ending, handing, size));
      }
    }
  }
  return cases;
}

class LeftInputTest : public ::testing::TestWithParam<LeftCase> {};

TEST_P(LeftInputTest, IsWhatReadsOf128BytesLeave) {
  const LeftCase& c = GetParam();
  Launch launch;
  launch.argv = ProgramCommand();
  launch.input = c.input;
  launch.in = c.in;
  launch.inputOffset = c.offset;
  launch.out = c.out;
  launch.readLeftInput = true;
  RunResult r = RunProcess(launch);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, c.exitCode);
  EXPECT_EQ(r.err.substr(0, std::min(r.err.size(), 10 + c.errClass.size())),
            c.errClass.empty() ? "" : "Exception " + c.errClass);
  // The rule: whole pieces of 128 bytes from the starting point, the last
  // one holding the last byte the program needed; the file's end cuts it short.
  std::size_t pieces = (c.stop - c.offset + kPiece - 1) / kPiece;
  std::size_t consumed = std::min(c.input.size(), c.offset + pieces * kPiece);
  std::string expected = c.input.substr(consumed);
  EXPECT_EQ(r.leftInput.size(), expected.size());
  EXPECT_TRUE(r.leftInput == expected) << "left input starts with "
                                       << ::testing::PrintToString(r.leftInput.substr(0, 40));
}

INSTANTIATE_TEST_SUITE_P(Endings, LeftInputTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// A producer that writes into a pipe in packet mode, a value of 100 bytes
// to a packet: a plain reader of 128 bytes gets one packet a read, whole,
// and leaves the packets after the last one it needed.
TEST(PacketPipe, GivesTheCountAndMeanOfPlainReadsAndLeavesTheRestWhole) {
  if (Facts().windows) GTEST_SKIP() << "packet-mode pipes are Linux pipes";
  auto line = [](const std::string& text) { return text + std::string(99 - text.size(), ' ') + "\n"; };
  std::string body;
  for (int i = 1; i <= 2000; ++i) body += line(std::to_string(i));
  body += line("-1") + line("waited");
  Launch launch;
  launch.argv = ProgramCommand();
  launch.in = In::PacketPipe;
  launch.input = body + Tail();
  launch.readLeftInput = true;
  RunResult r = RunProcess(launch);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, kPrompt + ReportLine(" 1.00050000000000E+0003", "2000"));
  EXPECT_EQ(r.leftInput.size(), Tail().size());
  EXPECT_TRUE(r.leftInput == Tail()) << "left input starts with "
                                     << ::testing::PrintToString(r.leftInput.substr(0, 40));
}

// Another reader empties the input pipe while the program, its values
// read, waits to write its output; the writer stays. The program must not
// wait at the end for bytes that the other reader took: it ends as usual,
// and what is written later is all left for the next reader.
TEST(OtherReader, EmptyingThePipeDoesNotHoldUpTheEnd) {
  if (Facts().windows) GTEST_SKIP() << "the moment is found through Linux's /proc";
  const std::string body = Values(3000) + "-1\nwaited\n";
  Launch launch;
  launch.argv = ProgramCommand();
  launch.input = body + Tail();
  launch.inputHeldAt = body.size();
  launch.out = Out::FullPipe;
  launch.readLeftInput = true;
  launch.readInputWhenAsleep = true;
  launch.timeoutSeconds = 10;
  RunResult r = RunProcess(launch);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.substr(0, kPrompt.size()), kPrompt);
  // The other reader got the end of what the program had in hand, some of
  // it handed out already: those bytes reached both readers.
  EXPECT_FALSE(r.takenByOtherReader.empty());
  EXPECT_EQ(body.substr(body.size() - std::min(body.size(), r.takenByOtherReader.size())), r.takenByOtherReader);
  EXPECT_TRUE(r.leftInput == Tail()) << "left input starts with "
                                     << ::testing::PrintToString(r.leftInput.substr(0, 40));
}

// Ended by a signal whose default action ends a process, at a moment the
// test can see: the input is given back first, and the process still ends
// by that signal.
enum class Moment {
  WaitingForInput,  // on an empty pipe whose writer is still there
  WritingOutput     // to a full pipe, the input read up to its last line
};

struct SignalCase {
  std::string name;
  int signal;
  In in;
  Moment moment;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

std::vector<SignalCase> SignalCases() {
  const struct {
    const char* name;
    int signal;
  } signals[] = {{"Int", SIGINT},   {"Term", SIGTERM}, {"Hup", SIGHUP},   {"Quit", SIGQUIT},
                 {"Alrm", SIGALRM}, {"Usr1", SIGUSR1}, {"Usr2", SIGUSR2}, {"RealTime", SIGRTMIN + 1}};
  std::vector<SignalCase> cases;
  for (const auto& s : signals) {
    cases.push_back({std::string(s.name) + "WaitingForInputOnPipe", s.signal, In::Pipe, Moment::WaitingForInput});
    cases.push_back({std::string(s.name) + "WritingOutputFromPipe", s.signal, In::Pipe, Moment::WritingOutput});
    cases.push_back({std::string(s.name) + "WritingOutputFromFile", s.signal, In::File, Moment::WritingOutput});
  }
  return cases;
}

class SignalEndingTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEndingTest, GivesTheInputBackAndEndsByTheSignal) {
  if (Facts().windows) GTEST_SKIP() << "Windows has no signals that one process sends another";
  const SignalCase& c = GetParam();
  // Values across more than one read-ahead block, so that the run has
  // refilled before the signal comes.
  const std::string values = Values(12000);
  Launch launch;
  launch.argv = ProgramCommand();
  launch.in = c.in;
  launch.readLeftInput = true;
  launch.signalWhenAsleep = c.signal;
  std::size_t consumed;
  if (c.moment == Moment::WaitingForInput) {
    // A plain reader has taken all that was written, its last read short.
    launch.input = values + Tail();
    launch.inputHeldAt = values.size();
    consumed = values.size();
  } else {
    const std::string body = values + "-1\nwaited\n";
    launch.input = body + Tail();
    launch.out = Out::FullPipe;
    consumed = (body.size() + kPiece - 1) / kPiece * kPiece;
  }
  RunResult r = RunProcess(launch);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.signal, c.signal);
  EXPECT_EQ(r.exitCode, -1);
  std::string expected = launch.input.substr(consumed);
  EXPECT_EQ(r.leftInput.size(), expected.size());
  EXPECT_TRUE(r.leftInput == expected) << "left input starts with "
                                       << ::testing::PrintToString(r.leftInput.substr(0, 40));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndingTest, ::testing::ValuesIn(SignalCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace prumer::e2e
