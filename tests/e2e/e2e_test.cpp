// The program as a process: standard input, output, error and exit code, case by case.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "e2e/program_under_test.h"
#include "e2e/run_process.h"

namespace prumer::e2e {
namespace {

const std::string kInvalid = "Invalid numeric input.";

const std::string kOverflow = "Floating point overflow.";

// One run: its input, how its handles are arranged, and exactly what it
// must write and return. Expected texts may hold "########" for a location.
struct Case {
  const char* name;
  std::string input;
  std::string out;
  std::string err;  // "" for none
  int exitCode;
  In inMode = In::Pipe;
  Out outMode = Out::Pipe;
  Err errMode = Err::Pipe;
  int inputDelayMillis = 0;  // a producer that starts late
  int outputDelayMillis = 0;  // a consumer that starts late
};

std::string Normal(const std::string& mean, const std::string& count) { return kPrompt + ReportLine(mean, count); }

const std::string kInfMean = std::string(19, ' ') + "+Inf";

std::vector<Case> DialogueCases() {
  return {
      {"Typical", "1\n2\n3\n4\n-1\n\n", Normal(" 2.50000000000000E+0000", "4"), "", 0},
      {"TwoValues", "4\n5\n-1\n\n", Normal(" 4.50000000000000E+0000", "2"), "", 0},
      {"NegativeFirst", "-1\n\n", Normal(" 0.00000000000000E+0000", "0"), "", 0},
      {"ZerosAreCounted", "0\n0\n-1\n\n", Normal(" 0.00000000000000E+0000", "2"), "", 0},
      {"NegativeZeroIsCounted", "-0\n-1\n\n", Normal(" 0.00000000000000E+0000", "1"), "", 0},
      {"TinyNegativeBecomesNegativeZero", "-1e-400\n2\n-1\n\n", Normal(" 1.00000000000000E+0000", "2"), "", 0},
      {"SmallestNegativeSubnormalEnds", "3\n-5e-324\n\n", Normal(" 3.00000000000000E+0000", "1"), "", 0},
      {"OnlyTheFirstNumberOfALineCounts", "3 -1 7\n-1\n\n", Normal(" 3.00000000000000E+0000", "1"), "", 0},
      {"BlankAndEmptyLinesAreSkipped", "\n   \n\t\n5\n\n \n-1\n\n", Normal(" 5.00000000000000E+0000", "1"), "", 0},
      {"CrLfInput", "1\r\n2\r\n-1\r\n\r\n", Normal(" 1.50000000000000E+0000", "2"), "", 0},
      {"LoneCrJoinsLines", "1\r2\n-1\n\n", Normal(" 1.00000000000000E+0000", "1"), "", 0},
      {"EndOfInputWithoutNegative", "1\n2\n", Normal(" 1.50000000000000E+0000", "2"), "", 0},
      {"EndOfInputWithoutFinalLine", "7", Normal(" 7.00000000000000E+0000", "1"), "", 0},
      {"EmptyInput", "", Normal(" 0.00000000000000E+0000", "0"), "", 0},
      {"FinalWaitTakesOneLine", "2\n-1\nanything at all\nmore\n", Normal(" 2.00000000000000E+0000", "1"), "", 0},
      {"Byte26MidLineEndsInput", std::string("5\x1a\n7\n"), Normal(" 5.00000000000000E+0000", "1"), "", 0},
      {"OneTenthAndTwoTenths", "0.1\n0.2\n-1\n\n", Normal(" 1.50000000000000E-0001", "2"), "", 0},
      {"Infinity", "1e5120\n5\n-1\n\n", Normal(kInfMean, "2"), "", 0},
      {"NegativeInfinityEnds", "1\n-1e5120\n\n", Normal(" 1.00000000000000E+0000", "1"), "", 0},
      {"LargeSumWithoutOverflow", "1e308\n7e307\n-1\n\n", Normal(" 8.50000000000000E+0307", "2"), "", 0},
      // Beside the largest double, values below 2^969 and below 2^970 (half
      // its last place) leave it as it is; one above 2^970 takes the sum
      // past the overflow threshold.
      {"SmallValueOnTheLargestSum", "1.7976931348623157e308\n4e291\n-1\n\n", Normal(" 8.98846567431158E+0307", "2"), "",
       0},
      {"LargerValueOnTheLargestSum", "1.7976931348623157e308\n9e291\n-1\n\n", Normal(" 8.98846567431158E+0307", "2"),
       "", 0},
      // 1 + (2^-53 + 2^-105) is stored as 1: rounded to 64 bits first, the
      // sum sits on a tie that goes to the even 1.
      {"SumRoundedTwiceIsOne", "1\n1.1102230246251568E-16\n-1\n\n", Normal(" 5.00000000000000E-0001", "2"), "", 0},
      // The same tie after a value whose last bit is even: the sum stays on
      // it, where a single rounding would go one unit up, and the mean's
      // last printed digit shows the difference.
      {"SumRoundedTwiceGoesToEven", "1.000000000000004885\n1.1102230246251568E-16\n-1\n\n",
       Normal(" 5.00000000000002E-0001", "2"), "", 0},
      {"LargestDouble", "1.7976931348623157e308\n-1\n\n", Normal(" 1.79769313486232E+0308", "1"), "", 0},
      {"UnderflowToZeroIsCounted", "1e-400\n-1\n\n", Normal(" 0.00000000000000E+0000", "1"), "", 0},
      {"SmallestSubnormal", "4e-324\n-1\n\n", Normal(" 4.94065645841247E-0324", "1"), "", 0},
      {"BelowHalfSubnormalIsZero", "2e-324\n-1\n\n", Normal(" 0.00000000000000E+0000", "1"), "", 0},
      {"QuotientTiesToZero", "5e-324\n0\n-1\n\n", Normal(" 0.00000000000000E+0000", "2"), "", 0},
      {"SixtyFiveCharacterToken", std::string(64, '1') + "x\n-1\n\n", Normal(" 1.11111111111111E+0063", "1"), "", 0},
      {"MegabyteLine", "5" + std::string(1 << 20, ' ') + "junk\n-1\n\n", Normal(" 5.00000000000000E+0000", "1"), "",
       0},
      {"InvalidToken", "abc\n", kPrompt, Report("EInOutError", kInvalid), 1},
      {"DecimalComma", "1,5\n", kPrompt, Report("EInOutError", kInvalid), 1},
      {"TrailingLetter", "12x\n", kPrompt, Report("EInOutError", kInvalid), 1},
      {"HugeExponentButInvalid", "1e999x\n", kPrompt, Report("EInOutError", kInvalid), 1},
      {"InvalidAfterValues", "1\n2\nx\n", kPrompt, Report("EInOutError", kInvalid), 1},
      {"InvalidWithoutLineEnd", "--5", kPrompt, Report("EInOutError", kInvalid), 1},
      {"OverflowAtTheSum", "1e308\n8e307\n-1\n\n", kPrompt, Report("EOverflow", kOverflow), 1},
      {"TwoLargeValues", "1e308\n1e308\n", kPrompt, Report("EOverflow", kOverflow), 1},
      {"OverflowByLittleMoreThanHalfALastPlace", "1.7976931348623157e308\n1e292\n", kPrompt,
       Report("EOverflow", kOverflow), 1},
      {"OverflowAtTheStore", "1.7976931348623159e308\n", kPrompt, Report("EOverflow", kOverflow), 1},
      {"NegativeOverflowBeforeTheTest", "-1e309\n", kPrompt, Report("EOverflow", kOverflow), 1},
      {"PositiveOverflowAtTheStore", "1e309\n", kPrompt, Report("EOverflow", kOverflow), 1},
      {"ExtendedRangeButNotDouble", "1e4932\n", kPrompt, Report("EOverflow", kOverflow), 1},
      {"OverflowInsideTheRead", "1.19e4932\n", kPrompt, Report("EOverflow", kOverflow), 1},
      {"OverflowInsideTheReadAt5000", "1e5000\n", kPrompt, Report("EOverflow", kOverflow), 1},
  };
}

// Failures of the handles themselves.
std::vector<Case> HandleCases() {
  const PlatformFacts& f = Facts();
  auto io = [](int code) { return Report("EInOutError", "I/O error " + std::to_string(code) + "."); };
  const std::string values = "1\n-1\n\n";
  std::vector<Case> cases = {
      {"StdoutClosed", values, "", io(f.noOutputHandle), 1, In::Pipe, Out::Closed},
      {"StdinClosed", "", kPrompt, io(f.noInputHandle), 1, In::Closed},
      {"StdoutFullDevice", values, "", io(f.diskFull), 1, In::Pipe, Out::DevFull},
      {"StdoutFileCannotGrow", values, "", io(f.fileTooLarge), 1, In::Pipe, Out::FileTooLarge},
      {"StdoutPipeWithoutReader", values, "", io(f.brokenPipe), 1, In::Pipe, Out::BrokenPipe},
      {"StdoutTerminalHungUp", values, "", io(f.hungUpTerminal), 1, In::Pipe, Out::HungUpTerminal},
      {"StdinDirectory", "", kPrompt, io(f.directoryInput), 1, In::Directory},
      // A non-blocking handle that is not ready yet is waited for, as a
      // blocking one is.
      {"StdinNonBlockingPipeEmptyAtFirst", "4\n5\n-1\n\n", Normal(" 4.50000000000000E+0000", "2"), "", 0,
       In::NonBlockingPipe, Out::Pipe, Err::Pipe, 300},
      {"StdoutNonBlockingPipeFullAtFirst", values, Normal(" 1.00000000000000E+0000", "1"), "", 0, In::Pipe,
       Out::NonBlockingFullPipe, Err::Pipe, 0, 300},
      {"StderrClosedWithBadInput", "abc\n", kPrompt, "", 1, In::Pipe, Out::Pipe, Err::Closed},
      {"StderrClosedNormalRun", values, Normal(" 1.00000000000000E+0000", "1"), "", 0, In::Pipe, Out::Pipe,
       Err::Closed},
      {"OneFilePromptBeforeReport", "abc\n", kPrompt + Report("EInOutError", kInvalid), "", 1, In::Pipe,
       Out::SharedWithStderr},
  };
  // A console has no non-blocking mode. Under Wine the terminal belongs to
  // Wine's own console, which takes the typed CR as Enter only once it has
  // switched the terminal to raw mode.
  if (!f.windows) {
    cases.push_back({"StdinNonBlockingTerminal", "4\r5\r-1\r\r", Normal(" 4.50000000000000E+0000", "2"), "", 0,
                     In::NonBlockingTerminal, Out::Pipe, Err::Pipe, 300});
  }
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RunTest : public ::testing::TestWithParam<Case> {};

TEST_P(RunTest, GivesExactlyTheseBytesAndExitCode) {
  const Case& c = GetParam();
  Launch launch;
  launch.argv = ProgramCommand();
  launch.input = c.input;
  launch.in = c.inMode;
  launch.out = c.outMode;
  launch.err = c.errMode;
  launch.inputDelayMillis = c.inputDelayMillis;
  launch.outputDelayMillis = c.outputDelayMillis;
  RunResult r = RunProcess(launch);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, c.exitCode);
  EXPECT_TRUE(MatchesWithLocation(r.out, c.out)) << "stdout: " << ::testing::PrintToString(r.out);
  EXPECT_TRUE(MatchesWithLocation(r.err, c.err)) << "stderr: " << ::testing::PrintToString(r.err);
}

auto CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Runs, RunTest, ::testing::ValuesIn(DialogueCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Handles, RunTest, ::testing::ValuesIn(HandleCases()), CaseName);

std::string LocationOf(const std::string& input, Out out = Out::Pipe) {
  Launch launch;
  launch.argv = ProgramCommand();
  launch.input = input;
  launch.out = out;
  RunResult r = RunProcess(launch);
  std::size_t at = r.err.find(" at ");
  return at == std::string::npos ? "" : r.err.substr(at + 4, 8);
}

TEST(Locations, EachCheckHasItsOwnPlaceAndKeepsItAcrossRuns) {
  std::string afterRead = LocationOf("abc\n");
  ASSERT_EQ(afterRead.size(), 8u);
  EXPECT_EQ(LocationOf("1\nabc\n"), afterRead);  // the same check, later in the run
  std::string afterPrompt = LocationOf("1\n", Out::Closed);
  EXPECT_NE(afterPrompt, afterRead);
  std::string storeOfValue = LocationOf("1e309\n");
  std::string storeOfSum = LocationOf("1e308\n1e308\n");
  std::string insideRead = LocationOf("1e5000\n");
  EXPECT_NE(storeOfValue, storeOfSum);
  EXPECT_NE(storeOfValue, insideRead);
  EXPECT_NE(storeOfSum, insideRead);
  EXPECT_EQ(LocationOf("-1e309\n"), storeOfValue);
}

// A copy of the program under another file name, removed again.
class ProgramCopy {
 public:
  explicit ProgramCopy(const std::string& fileName) {
    char pattern[] = "/tmp/prumer-e2e-name-XXXXXX";
    dir_ = mkdtemp(pattern);
    path_ = dir_ + "/" + fileName;
    std::ifstream from(ProgramCommand().back(), std::ios::binary);
    std::ofstream(path_, std::ios::binary) << from.rdbuf();
    chmod(path_.c_str(), 0755);
  }
  ~ProgramCopy() {
    unlink(path_.c_str());
    rmdir(dir_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string dir_, path_;
};

TEST(ModuleName, AFileNameOutsideAsciiIsDecodedOnce) {
  struct NameCase {
    std::string fileName;
    std::string shown;  // as the report's encoding gives it
  };
  std::vector<NameCase> cases;
  if (Facts().windows) {
    // The OEM code page under Wine's default locale (437) lacks u with ring
    // and e with caron; the conversion gives their closest letters.
    cases.push_back({"pr\u016Fm\u011Br.exe", "prumer.exe"});
  } else {
    cases.push_back({"pr\u016Fm\u011Br", "pr\u016Fm\u011Br"});
    cases.push_back({"pr\xFFmer", "pr\uFFFDmer"});  // not UTF-8: one replacement character
  }
  for (const NameCase& c : cases) {
    ProgramCopy copy(c.fileName);
    Launch launch;
    launch.argv = ProgramCommand(copy.path());
    launch.input = "abc\n";
    RunResult r = RunProcess(launch);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1);
    std::string expected = "Exception EInOutError in module " + c.shown + " at ########.\r\n" + kInvalid + "\r\n\r\n";
    EXPECT_TRUE(MatchesWithLocation(r.err, expected)) << ::testing::PrintToString(r.err);
  }
}

// Values before a token that fill its first n bytes: lines of 1, and a blank
// when n is odd.
std::string ValuesFilling(std::size_t n) {
  std::string text;
  while (text.size() + 2 <= n) text += "1\n";
  if (text.size() < n) text += ' ';
  return text;
}

// A read that fails has one place, whichever way its token comes to be
// converted: as the first of the run (the stream not yet open), from the
// 128-byte buffer, across a refill of it, or up to its last byte.
TEST(Locations, AFailedReadHasOnePlaceWhateverPathItsTokenTakes) {
  const std::string invalid = LocationOf("abc\n");
  const std::string overflow = LocationOf("1e5000\n");
  ASSERT_EQ(invalid.size(), 8u);
  ASSERT_EQ(overflow.size(), 8u);
  EXPECT_NE(invalid, overflow);
  for (const std::string& token : {std::string("abc"), std::string("1e5000")}) {
    const std::string& first = token == "abc" ? invalid : overflow;
    const struct {
      const char* path;
      std::size_t before;
    } paths[] = {{"in the buffer", 2}, {"across a refill", 126}, {"up to the buffer's end", 128 - token.size()}};
    for (const auto& path : paths) {
      EXPECT_EQ(LocationOf(ValuesFilling(path.before) + token + "\n"), first) << token << " " << path.path;
    }
  }
}

}  // namespace
}  // namespace prumer::e2e
