// Each kind of processor or system fault, injected into a program that links the failure route.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_under_test.h"
#include "e2e/run_process.h"

namespace prumer::e2e {
namespace {

// Signals sent to itself are raised inside the C library's system call.
const std::string kSelf = "fault_injector";
const std::string kLibc = "libc.so.6";

struct FaultCase {
  const char* fault;
  std::string className;
  std::string message;  // as reported, full stop included
  std::string module = kSelf;
};

std::string Hex(std::uintptr_t v) {
  std::string s(sizeof(void*) * 2, '0');
  for (std::size_t i = s.size(); i-- > 0; v >>= 4) s[i] = "0123456789ABCDEF"[v & 15];
  return s;
}

std::vector<FaultCase> FaultCases() {
  std::vector<FaultCase> cases = {
      {"fpe-overflow", "EOverflow", "Floating point overflow.", kLibc},
      {"fpe-divide", "EZeroDivide", "Floating point division by zero.", kLibc},
      {"fpe-invalid", "EInvalidOp", "Invalid floating point operation.", kLibc},
      {"fpe-underflow", "EUnderflow", "Floating point underflow.", kLibc},
      {"fpe-inexact", "EInvalidOp", "Invalid floating point operation.", kLibc},
      {"fpe-subscript", "ERangeError", "Range check error.", kLibc},
      {"fpe-intdiv", "EDivByZero", "Division by zero.", kLibc},
      {"fpe-intovf", "EIntOverflow", "Integer overflow.", kLibc},
      {"ill", "EPrivilege", "Privileged instruction.", kLibc},
      {"stack-overflow", "EStackOverflow", "Stack overflow."},
      {"out-of-memory", "EOutOfMemory", "Out of memory."},
  };
#if defined(__i386__) || defined(__x86_64__)
  cases.push_back({"x87-overflow", "EOverflow", "Floating point overflow."});
  cases.push_back({"integer-divide", "EDivByZero", "Division by zero."});
#endif
  return cases;
}

RunResult Inject(const std::string& fault) {
  RunSpec spec;
  spec.argv = ProgramCommand(PRUMER_FAULT_INJECTOR_PATH);
  spec.argv.push_back(fault);
  return RunProcess(spec);
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, IsReportedWithItsClassAndMessage) {
  RunResult r = Inject(GetParam().fault);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "before");
  std::string expected =
      "Exception " + GetParam().className + " in module " + GetParam().module + " at ########.\r\n" + GetParam().message + "\r\n\r\n";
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
    std::string prefix = "Exception EAccessViolation in module fault_injector at ";
    ASSERT_EQ(r.err.compare(0, prefix.size(), prefix), 0) << r.err;
    std::string access = std::string(fault) == "segv-read" ? "Read" : "Write";
    std::string tail = "' in module 'fault_injector'. " + access + " of address " + Hex(0x10) + ".\r\n\r\n";
#if !(defined(__i386__) || defined(__x86_64__))
    tail = "' in module 'fault_injector'. Read of address " + Hex(0x10) + ".\r\n\r\n";  // no access kind here
#endif
    std::string expectTail = tail.substr(1);
    EXPECT_NE(r.err.find(".\r\nAccess violation at address "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - expectTail.size()), expectTail) << r.err;
  }
}

}  // namespace
}  // namespace prumer::e2e
