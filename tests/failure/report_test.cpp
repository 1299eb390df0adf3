// The fatal error report, the I/O messages, the error hook and the run-time error line.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "console/console_hooks.h"
#include "console/io_result.h"
#include "console/text_stream.h"
#include "failure/error_kinds.h"
#include "failure/failure.h"
#include "failure/store_double.h"
#include "failure/hooks.h"
#include "failure/io_messages.h"
#include "failure/report.h"
#include "support/case_name.h"
#include "platform/code_site.h"
#include "support/fake_platform.h"

namespace prumer {
namespace {

using testing::FakePlatform;
using testing::FakePlatformScope;
using testing::ProcessExit;

// Checks the texts shown for a failure and the order in which they are written before the program
// ends. A fake platform records the writes and turns the end of the process into a thrown
// ProcessExit, while an error raised through the installed hooks arrives as a thrown Raised. Tests
// that raise or report through the hooks use HookFixture, which must install them first. The
// failure itself travels in the shared RunFailure, set either by the raising call or by RunReport
// just before ReportHook. Text is compared as ASCII, with '?' for anything else, so an unexpected
// character shows up as a mismatch.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// An address the given distance past 0x400000, where the tests expect the module to start; the
// report shows just the distance, so InModule(0x1A2B) reads 00001A2B.
const void* InModule(std::uintptr_t offset) { return reinterpret_cast<const void*>(0x400000 + offset); }

// Value initialisation zeroes the fields not set here, so the code is 0 even for kErrorIo. The
// report tests rely on the message given, not on one looked up from a code.
Failure MakeFailure(int kind, std::u16string_view message, const void* location) {
  Failure failure{};
  failure.kind = kind;
  failure.message.Append(message);
  failure.location = location;
  return failure;
}

struct MessageCase {
  std::int32_t code;
  std::string message;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.message; }

class IoMessageTest : public ::testing::TestWithParam<MessageCase> {};

// Calls the lookup directly, with no hooks and no failure record involved.
TEST_P(IoMessageTest, TableOrFormattedCode) {
  EXPECT_EQ(Narrow(IoErrorMessage(GetParam().code).View()), GetParam().message);
}

// Codes 104 and 105 lie between listed ones and still get the numbered text, so the lookup must
// match exactly and not by range. The "%s" of code 3 stays as it is. INT32_MIN has no positive
// counterpart in 32 bits, which would trip a conversion that negates first.
INSTANTIATE_TEST_SUITE_P(
    Codes, IoMessageTest,
    ::testing::Values(MessageCase{2, "File not found"}, MessageCase{3, "Invalid file name - %s"},
                      MessageCase{4, "Too many open files"}, MessageCase{5, "File access denied"},
                      MessageCase{100, "Read beyond end of file"}, MessageCase{101, "Disk full"},
                      MessageCase{106, "Invalid numeric input"}, MessageCase{104, "I/O error 104"},
                      MessageCase{105, "I/O error 105"}, MessageCase{28, "I/O error 28"},
                      MessageCase{1234567, "I/O error 1234567"}, MessageCase{-5, "I/O error -5"},
                      MessageCase{INT32_MIN, "I/O error -2147483648"}),
    [](const auto& info) { return "Code_" + testing::SpellText(std::to_string(info.param.code)); });

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct FormatCase {
  const char* name;
  std::u16string message;
  std::string secondLine;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FullStopTest : public ::testing::TestWithParam<FormatCase> {};

// The first line always ends in a full stop of its own; only the message line varies.
TEST_P(FullStopTest, AddsAFullStopOnlyWhereMissing) {
  FakePlatformScope fake;
  std::string text = Narrow(FormatReport(MakeFailure(kErrorIo, GetParam().message, InModule(0x1A2B))).View());
  EXPECT_EQ(text, "Exception EInOutError in module prumer.exe at 00001A2B.\r\n" + GetParam().secondLine + "\r\n");
}

// Only the last character counts, so "a.b" still gets its stop. An empty message gets none and
// leaves a bare line break.
INSTANTIATE_TEST_SUITE_P(Messages, FullStopTest,
                         ::testing::Values(FormatCase{"Missing", u"Disk full", "Disk full."},
                                           FormatCase{"AlreadyThere", u"Ends already.", "Ends already."},
                                           FormatCase{"EmptyMessage", u"", ""},
                                           FormatCase{"OnlyInside", u"a.b", "a.b."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatReport, ALocationInNoModuleIsShownRelativeToTheUsualImageStart) {
  FakePlatformScope fake;
  auto at = [](std::uintptr_t location) {
    return Narrow(FormatReport(MakeFailure(kErrorOverflow, u"Floating point overflow",
                                           reinterpret_cast<const void*>(location)))
                      .View());
  };
  // 0x5000 less 0x1000 is 0x4000.
  EXPECT_EQ(at(0x5000), "Exception EOverflow in module prumer.exe at 00004000.\r\nFloating point overflow.\r\n");
  // A null location is shown as zero, without the subtraction. The first line with its CR LF is 55
  // characters long.
  EXPECT_EQ(at(0).substr(0, 55), "Exception EOverflow in module prumer.exe at 00000000.\r\n");
  // Below 0x1000 the subtraction wraps modulo 2^32.
  EXPECT_NE(at(0x10).find(" at FFFFF010."), std::string::npos);
}

// The first line takes 57 units with its CR LF, so the whole would be 1057 before the stop and the
// last line break. 967 units of the message remain.
TEST(FormatReport, TheTextIsCutAt1024Units) {
  FakePlatformScope fake;
  std::string text = Narrow(FormatReport(MakeFailure(kErrorIo, std::u16string(1000, u'x'), InModule(0))).View());
  ASSERT_EQ(text.size(), 1024u);
  EXPECT_EQ(text.substr(text.size() - 3), "xxx");  // cut inside the message: no full stop, no CR LF
}

// If installing fails, the fatal assertion skips the test body, but TearDown still runs.
struct HookFixture : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(InstallHooks()); }
  void TearDown() override { RemoveHooks(); }
};

using ErrorHookTest = HookFixture;

// Whether a call raises. The record first holds a kind that nothing here
// raises, so what a check finds in it afterwards was put there by this call.
template <class Call>
bool Raises(Call call) {
  // Must come before the call, since it overwrites the whole record.
  RecordError(kLastErrorKind, nullptr);
  try {
    call();
  } catch (const Raised&) {
    // Only Raised counts. A ProcessExit, as when no hook is installed, passes through and fails
    // the test instead of reading as "did not raise".
    return true;
  }
  return false;
}

TEST_F(ErrorHookTest, IoErrorTakesTheCodeAndClearsIt) {
  FakePlatformScope fake;
  // The type is never defined; it serves only as a tag. IoCheck and CodeSite given the same tag
  // yield the same address, which lets the test name the place of the raise.
  struct TestCheck;
  SetIoResult(106);
  ASSERT_TRUE(Raises([] { IoCheck<TestCheck>(); }));
  EXPECT_EQ(IoResult(), 0);
  EXPECT_EQ(RunFailure.kind, kErrorIo);
  EXPECT_EQ(RunFailure.code, 106);
  EXPECT_EQ(Narrow(RunFailure.message.View()), "Invalid numeric input");
  EXPECT_EQ(RunFailure.location, CodeSite<TestCheck>());
}

TEST_F(ErrorHookTest, AStoreThatOverflowsRaisesAtItsOwnPlace) {
  struct FirstStore;
  struct SecondStore;
  // If both tags shared one address, the last check would pass whichever store had raised.
  ASSERT_NE(CodeSite<FirstStore>(), CodeSite<SecondStore>());
  // With the overflow flag false the value is handed back and nothing is raised.
  EXPECT_EQ(StoreDouble<FirstStore>(DoubleStore{2.5, false}), 2.5);
  ASSERT_TRUE(Raises([] { StoreDouble<SecondStore>(DoubleStore{0.0, true}); }));
  EXPECT_STREQ(ErrorKindInfo(RunFailure.kind).className, "EOverflow");
  EXPECT_EQ(RunFailure.location, CodeSite<SecondStore>());
}

// A failure replaces the one before: an I/O error's code and longer
// message must not show through the overflow raised after it.
TEST_F(ErrorHookTest, EachFailureFillsTheRecordAnew) {
  FakePlatformScope fake;
  // Repeating the pair also makes an I/O error follow an overflow, so replacement is checked in
  // both directions.
  for (int i = 0; i < 3; ++i) {
    SetIoResult(100 + i);
    ASSERT_TRUE(Raises([] { IoCheck<struct TestCheck>(); }));
    EXPECT_EQ(RunFailure.code, 100 + i);
    ASSERT_TRUE(Raises([] { ErrorHook(kErrorOverflow, InModule(4)); }));
    EXPECT_EQ(RunFailure.kind, kErrorOverflow);
    EXPECT_EQ(RunFailure.code, 0);
    EXPECT_EQ(Narrow(RunFailure.message.View()), "Floating point overflow");
    EXPECT_EQ(RunFailure.location, InModule(4));
  }
}

// The second kind is raised without any reset by the test in between.
TEST_F(ErrorHookTest, MemoryKindsRaiseTheirClassAndMessage) {
  ASSERT_TRUE(Raises([] { ErrorHook(kErrorOutOfMemory, nullptr); }));
  EXPECT_STREQ(ErrorKindInfo(RunFailure.kind).className, "EOutOfMemory");
  EXPECT_EQ(Narrow(RunFailure.message.View()), "Out of memory");
  ASSERT_TRUE(Raises([] { ErrorHook(kErrorInvalidPointer, nullptr); }));
  EXPECT_STREQ(ErrorKindInfo(RunFailure.kind).className, "EInvalidPointer");
  EXPECT_EQ(Narrow(RunFailure.message.View()), "Invalid pointer operation");
}

// Shared by several tests; RunReport assigns it to RunFailure as a copy, so no run can change it.
const Failure kOverflow = MakeFailure(kErrorOverflow, u"Floating point overflow", InModule(0));

// Holds copies, because the fake platform is gone once RunReport returns. An exitCode of -1 means
// that the report returned without ending the process.
struct ReportRun {
  std::string out;
  std::string err;
  std::vector<FakePlatform::WriteCall> writes;
  int exitCode = -1;
};

// Runs setup on a fresh fake, then ReportHook, and collects what was written. The failure is
// stored after setup, so that nothing setup does can replace it.
template <class Setup>
ReportRun RunReport(const Failure& failure, Setup setup) {
  FakePlatformScope fake;
  ReportRun run;
  setup(*fake);
  RunFailure = failure;
  try {
    ReportHook();
  } catch (const ProcessExit& e) {
    run.exitCode = e.code;
  }
  run.out = fake->Written(StdHandleId::Output);
  run.err = fake->Written(StdHandleId::Error);
  run.writes = fake->writes;
  return run;
}

// The prompt and its line break are still in the stream's buffer when the report starts, so they
// come out together as one write. They must precede the report, or the screen would show the error
// before the prompt it belongs to.
TEST_F(HookFixture, ReportWritesOutStandardOutputFirstThenTwoWritesToStandardError) {
  ReportRun run = RunReport(MakeFailure(kErrorIo, u"Invalid numeric input", InModule(0x1234)), [](FakePlatform&) {
    WriteText(StdOut, u"Zadej hodnoty _ ukonci zapornym.");
    WriteLineBreak(StdOut);
  });
  EXPECT_EQ(run.exitCode, 1);
  // Fatal, since the lines below index into the writes.
  ASSERT_EQ(run.writes.size(), 3u);
  EXPECT_EQ(run.writes[0].bytes, "Zadej hodnoty _ ukonci zapornym.\r\n");
  EXPECT_EQ(run.writes[1].bytes,
            "Exception EInOutError in module prumer.exe at 00001234.\r\nInvalid numeric input.\r\n");
  EXPECT_EQ(run.writes[2].bytes, "\r\n");
}

// Whether a failure raised at this moment still reaches the error hook.
// Without the hook the run ends at once, which the fake shows as ProcessExit.
bool ErrorHookReached() {
  try {
    // The location does not matter here; only which exception arrives is of interest.
    RaiseError(kErrorOverflow, nullptr);
  } catch (const Raised&) {
    return true;
  } catch (const ProcessExit&) {
  }
  return false;
}

TEST_F(HookFixture, TheHooksAreRemovedBeforeTheStreamsWriteOutForTheLastTime) {
  // Declared outside the run because the write callback keeps a reference to it.
  std::vector<bool> reached;  // at each write to standard error
  ReportRun run = RunReport(kOverflow, [&reached](FakePlatform& fake) {
    // Held in the stream's buffer, so it is written out only when the run ends.
    WriteText(StdErr, u"held");
    fake.onWrite = [&reached](Handle handle) {
      if (handle == FakePlatform::HandleOf(StdHandleId::Error)) reached.push_back(ErrorHookReached());
    };
  });
  EXPECT_EQ(run.exitCode, 1);
  // One entry in reached belongs to each of these: the report text, its extra line break, then the
  // held text.
  ASSERT_EQ(run.writes.size(), 3u);
  EXPECT_EQ(run.writes[2].bytes, "held");
  // The report itself is written with the hooks in place; the streams'
  // last write-out comes after the exit hook has removed them. Standard
  // output and input are closed by then and this write has emptied its
  // buffer, so the run that the probe ends writes nothing more.
  EXPECT_EQ(reached, (std::vector<bool>{true, true, false}));
}

TEST_F(HookFixture, AFailedWriteOutIsReportedInsteadOfTheOriginalFailure) {
  ReportRun run = RunReport(kOverflow, [](FakePlatform& fake) {
    // The text stays buffered, so the error strikes only when the report writes out standard
    // output. 32 has no message of its own and appears as a number.
    fake.writeErrors[FakePlatform::HandleOf(StdHandleId::Output)] = 32;
    WriteText(StdOut, u"prompt");
  });
  EXPECT_EQ(run.exitCode, 1);
  // The original failure must be gone entirely, not merely followed by the new one.
  EXPECT_EQ(run.err.find("EOverflow"), std::string::npos);
  EXPECT_NE(run.err.find("Exception EInOutError in module "), std::string::npos);
  EXPECT_NE(run.err.find(".\r\nI/O error 32.\r\n\r\n"), std::string::npos);
}

// The report has nowhere to go, yet the exit code must still tell the caller that the run failed.
TEST_F(HookFixture, ANoStandardErrorStillEndsWithExitCode1) {
  ReportRun run = RunReport(kOverflow, [](FakePlatform& fake) { fake.missing[StdHandleId::Error] = true; });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.empty());
}

// Needs no hooks. The length is 14 for "Runtime error ", 3 for the number, 4 for " at " and 8 for
// the address, 29 in all. The error number is also the exit code.
TEST(RunErrorLine, WritesTwentyNineBytesAndCrLfToStandardOutput) {
  FakePlatformScope fake;
  WriteText(StdOut, u"pending");
  int code = 0;
  try {
    RunErrorLine(203, reinterpret_cast<const void*>(0x0040ABCD));
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 203);
  ASSERT_EQ(fake->writes.size(), 3u);
  EXPECT_EQ(fake->writes[0].bytes, "pending");
  EXPECT_EQ(fake->writes[1].bytes, "Runtime error 203 at 0040ABCD");
  EXPECT_EQ(fake->writes[1].bytes.size(), 29u);
  EXPECT_EQ(fake->writes[2].bytes, "\r\n");
}

// Wherever the loader put the image, the line shows the place as it was
// linked, so it reads the same in every run.
TEST(RunErrorLine, ShowsTheLinkTimeAddressWhereverTheImageWasLoaded) {
  FakePlatformScope fake;
  // The loaded address less the module's start is 0xABCD; added to the link base 0x400000 this
  // gives 0040ABCD.
  fake->moduleStart = 0x12340000;
  fake->moduleLinkBase = 0x400000;
  try {
    RunErrorLine(204, reinterpret_cast<const void*>(0x1234ABCD));
  } catch (const ProcessExit&) {
  }
  ASSERT_FALSE(fake->writes.empty());
  EXPECT_EQ(fake->writes[0].bytes, "Runtime error 204 at 0040ABCD");
}

// The number is padded with spaces to three places, so the line keeps its length of 29 bytes. A
// null location prints as zeros.
TEST(RunErrorLine, SmallNumbersAreRightAligned) {
  FakePlatformScope fake;
  int code = 0;
  try {
    RunErrorLine(7, nullptr);
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 7);
  ASSERT_FALSE(fake->writes.empty());
  EXPECT_EQ(fake->writes[0].bytes, "Runtime error   7 at 00000000");
}

}  // namespace
}  // namespace prumer
