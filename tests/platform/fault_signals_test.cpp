// Fault signals: which count as faults of the program, and their status codes.
#include <gtest/gtest.h>

#include <signal.h>

#include <ostream>
#include <string>

#include "platform/posix/fault_signals.h"

namespace prumer {
namespace {

// Checks a mapping from a signal's si_code to a 32-bit status. Each table row must first be
// accepted by RaisedBySystem, then its code goes through the function chosen by its signal number
// and the result is compared with the row's status. A separate test feeds RaisedBySystem the codes
// it has to turn down.
struct SignalCase {
  const char* name;
  int signal;
  int code;
  std::uint32_t status;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class FaultSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(FaultSignalTest, HasTheStatusCodeOfItsKind) {
  const SignalCase& c = GetParam();
  EXPECT_TRUE(RaisedBySystem(c.code));
  // The signal has to choose the function, because the code numbers overlap: on Linux ILL_ILLOPC
  // and FPE_INTDIV are both 1. Anything but SIGILL lands in the arithmetic branch, so a row for a
  // third signal needs a branch of its own.
  std::uint32_t status = c.signal == SIGILL ? IllegalInstructionStatus(c.code) : ArithmeticFaultStatus(c.code);
  EXPECT_EQ(status, c.status);
}

// Both privileged codes share 0xC0000096 and the other SIGILL codes 0xC000001D, while each SIGFPE
// code has its own status.
INSTANTIATE_TEST_SUITE_P(
    Codes, FaultSignalTest,
    ::testing::Values(SignalCase{"ILL_PRVOPC", SIGILL, ILL_PRVOPC, 0xC0000096},
                      SignalCase{"ILL_PRVREG", SIGILL, ILL_PRVREG, 0xC0000096},
                      SignalCase{"ILL_ILLOPC", SIGILL, ILL_ILLOPC, 0xC000001D},
                      SignalCase{"ILL_ILLOPN", SIGILL, ILL_ILLOPN, 0xC000001D},
                      SignalCase{"ILL_ILLADR", SIGILL, ILL_ILLADR, 0xC000001D},
                      SignalCase{"ILL_ILLTRP", SIGILL, ILL_ILLTRP, 0xC000001D},
                      SignalCase{"ILL_COPROC", SIGILL, ILL_COPROC, 0xC000001D},
                      SignalCase{"ILL_BADSTK", SIGILL, ILL_BADSTK, 0xC000001D},
                      SignalCase{"FPE_INTDIV", SIGFPE, FPE_INTDIV, 0xC0000094},
                      SignalCase{"FPE_INTOVF", SIGFPE, FPE_INTOVF, 0xC0000095},
                      SignalCase{"FPE_FLTDIV", SIGFPE, FPE_FLTDIV, 0xC000008E},
                      SignalCase{"FPE_FLTOVF", SIGFPE, FPE_FLTOVF, 0xC0000091},
                      SignalCase{"FPE_FLTUND", SIGFPE, FPE_FLTUND, 0xC0000093},
                      SignalCase{"FPE_FLTRES", SIGFPE, FPE_FLTRES, 0xC000008F},
                      SignalCase{"FPE_FLTINV", SIGFPE, FPE_FLTINV, 0xC0000090},
                      SignalCase{"FPE_FLTSUB", SIGFPE, FPE_FLTSUB, 0xC000008C}),
    [](const auto& info) { return std::string(info.param.name); });

// On Linux SI_USER is 0 and the other codes in the list are negative, whereas SI_KERNEL is
// positive.
TEST(RaisedBySystem, NotWhenAnotherProcessSentTheSignal) {
  for (int code : {SI_USER, SI_QUEUE, SI_TKILL, SI_TIMER, SI_MESGQ, SI_ASYNCIO}) {
    EXPECT_FALSE(RaisedBySystem(code)) << "si_code " << code;
  }
#ifdef SI_KERNEL
  EXPECT_TRUE(RaisedBySystem(SI_KERNEL));  // a protection fault without an address of its own
#endif
}

}  // namespace
}  // namespace prumer
