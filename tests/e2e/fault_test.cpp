// Each kind of processor or system fault, injected into a program that links the failure route.
#include <gtest/gtest.h>

#include <signal.h>

#include <ostream>
#include <string>

#include "e2e/program_under_test.h"
#include "e2e/run_process.h"

namespace prumer::e2e {
namespace {


struct FaultCase {
  const char* fault;
  std::string className;
  std::string message;  // as reported, full stop included
  bool synthesized = false;  // raised through a system call, so located in the system's module
  bool x87 = false;          // an unmasked exception of the x87 unit
};

// Addresses in the messages are as wide as the program's pointers.
std::string Hex(std::uintptr_t v) {
  std::string s(static_cast<std::size_t>(Facts().pointerDigits), '0');
  for (std::size_t i = s.size(); i-- > 0; v >>= 4) s[i] = "0123456789ABCDEF"[v & 15];
  return s;
}

std::vector<FaultCase> FaultCases() {
  std::vector<FaultCase> cases = {
      {"fpe-overflow", "EOverflow", "Floating point overflow.", true},
      {"fpe-divide", "EZeroDivide", "Floating point division by zero.", true},
      {"fpe-invalid", "EInvalidOp", "Invalid floating point operation.", true},
      {"fpe-underflow", "EUnderflow", "Floating point underflow.", true},
      {"fpe-inexact", "EInvalidOp", "Invalid floating point operation.", true},
      {"fpe-intdiv", "EDivByZero", "Division by zero.", true},
      {"ill", "EPrivilege", "Privileged instruction.", true},
      {"external", "EExternalException", "External exception C000001D.", true},
      {"stack-overflow", "EStackOverflow", "Stack overflow."},
      {"out-of-memory", "EOutOfMemory", "Out of memory."},
  };
  // The bounds check and the overflow trap of 32-bit x86 have no 64-bit
  // instruction. A 64-bit Windows run continues such a raised status through
  // its start-up code's own handler, so there it is no report to compare.
  if (!(Facts().windows && Facts().pointerDigits == 16)) {
    cases.push_back({"fpe-subscript", "ERangeError", "Range check error.", true});
    cases.push_back({"fpe-intovf", "EIntOverflow", "Integer overflow.", true});
  }
#if defined(__i386__) || defined(__x86_64__)
  cases.push_back({"x87-overflow", "EOverflow", "Floating point overflow.", false, true});
  cases.push_back({"integer-divide", "EDivByZero", "Division by zero."});
#endif
  return cases;
}

RunResult Inject(const std::string& fault) {
  Launch launch;
  launch.argv = FaultInjectorCommand();
  launch.argv.push_back(fault);
  return RunProcess(launch);
}

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.fault; }

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, IsReportedWithItsClassAndMessage) {
  if (GetParam().x87 && !Facts().noX87Faults.empty()) GTEST_SKIP() << Facts().noX87Faults;
  RunResult r = Inject(GetParam().fault);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "before");
  const std::string& module = GetParam().synthesized ? Facts().systemModule : Facts().injectorModule;
  std::string expected =
      "Exception " + GetParam().className + " in module " + module + " at ########.\r\n" + GetParam().message + "\r\n\r\n";
  EXPECT_TRUE(MatchesWithLocation(r.err, expected)) << ::testing::PrintToString(r.err);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) {
                           std::string name = info.param.fault;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

TEST(AccessViolation, NamesTheModuleTheAccessAndTheDataAddress) {
  for (const char* fault : {"segv-read", "segv-write"}) {
    RunResult r = Inject(fault);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1);
    std::string prefix = "Exception EAccessViolation in module " + Facts().injectorModule + " at ";
    ASSERT_EQ(r.err.compare(0, prefix.size(), prefix), 0) << r.err;
    std::string access = std::string(fault) == "segv-read" ? "Read" : "Write";
    if (!Facts().accessKindUnknown.empty()) access = "Read";  // the documented default
    std::uintptr_t grain = Facts().dataAddressGrain;
    std::string tail = "' in module '" + Facts().injectorModule + "'. " + access + " of address " +
                       Hex(0x10 / grain * grain) + ".\r\n\r\n";
    std::string expectTail = tail.substr(1);
    EXPECT_NE(r.err.find(".\r\nAccess violation at address "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - expectTail.size()), expectTail) << r.err;
  }
}

// Start-up runs before the failure reporting hooks are in place: memory
// that runs short there gives the plain run-time error line, not a report.
TEST(StartUp, AllocationsThatAllFailGiveRuntimeError203) {
  RunResult r = Inject("start-up-out-of-memory");
  ASSERT_FALSE(r.timedOut);
  // The injector's own line, CR LF from a Windows program.
  if (r.exitCode == 77 && r.err.rfind("cannot fail the heap here", 0) == 0) GTEST_SKIP() << r.err;
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 203);
  EXPECT_TRUE(MatchesWithLocation(r.out, "Runtime error 203 at ########\r\n")) << ::testing::PrintToString(r.out);
  EXPECT_EQ(r.err, "");
  // The location is where the image was linked, not where it was loaded:
  // under address randomisation a second run still prints the same line.
  RunResult again = Inject("start-up-out-of-memory");
  EXPECT_EQ(again.out, r.out);
}

// qemu-user announces a guest that a signal ends with a line of its own on
// standard error; the rest is the program's.
std::string WithoutEmulatorNote(const std::string& err) {
  const std::string note = "qemu: uncaught target signal ";
  if (err.compare(0, note.size(), note) != 0) return err;
  std::size_t end = err.find('\n');
  return end == std::string::npos ? "" : err.substr(end + 1);
}

// A fault signal that another process sends is no fault of the program: the
// program ends by the signal, as any program would, and reports nothing.
TEST(SignalFromAnotherProcess, EndsTheProgramByThatSignalWithoutAReport) {
  if (Facts().windows) GTEST_SKIP() << "Windows has no signals that one process sends another";
  for (int signal : {SIGSEGV, SIGFPE, SIGILL, SIGBUS}) {
    RunResult r = SignalWhileWaiting(ProgramCommand(), kPrompt, signal);
    // Under qemu-user (s390x, on a loaded host) a run has been seen to end
    // by SIGSEGV after it was sent SIGILL: the emulator's, not the
    // program's. Under emulation only such a run gets one more try.
    if (Facts().emulated && !r.timedOut && r.signal != signal) r = SignalWhileWaiting(ProgramCommand(), kPrompt, signal);
    ASSERT_FALSE(r.timedOut) << "signal " << signal << ", terminal: " << ::testing::PrintToString(r.out);
    EXPECT_EQ(r.signal, signal);
    EXPECT_EQ(WithoutEmulatorNote(r.err), "") << "signal " << signal;
  }
}

}  // namespace
}  // namespace prumer::e2e
