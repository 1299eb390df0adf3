/*
 * Turns the si_code of a SIGFPE or SIGILL into a status code by comparison alone, with no shared
 * state, so OnFault can call it inside the signal handler.
 */
#include "platform/posix/fault_signals.h"

#include <signal.h>

#include "platform/status_codes.h"

namespace prumer {

std::uint32_t ArithmeticFaultStatus(int siCode) {
  switch (siCode) {
    case FPE_INTDIV: return status::kIntegerDivideByZero;
    case FPE_INTOVF: return status::kIntegerOverflow;
    case FPE_FLTDIV: return status::kFloatDivideByZero;
    case FPE_FLTOVF: return status::kFloatOverflow;
    case FPE_FLTUND: return status::kFloatUnderflow;
    case FPE_FLTRES: return status::kFloatInexactResult;
    // A subscript out of range, which POSIX also delivers as SIGFPE.
    case FPE_FLTSUB: return status::kArrayBoundsExceeded;
    default: return status::kFloatInvalidOperation;  // FPE_FLTINV, and codes without a status of their own
  }
}

// Any code but the two privileged ones falls through to the general status: ILL_ILLOPC and
// ILL_BADSTK both give kIllegalInstruction.
std::uint32_t IllegalInstructionStatus(int siCode) {
  return siCode == ILL_PRVOPC || siCode == ILL_PRVREG ? status::kPrivilegedInstruction
                                                      : status::kIllegalInstruction;
}

}  // namespace prumer
