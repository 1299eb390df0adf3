// Which signals are faults of the program, and their status codes.
#pragma once

#include <cstdint>

namespace prumer {

// A fault signal with a positive si_code was raised by the system for an
// instruction of this process. One that another process sent (kill, sigqueue,
// tgkill: si_code 0 or below in Linux's numbering) is no fault of the program
// and takes the signal's default action.
constexpr bool RaisedBySystem(int siCode) { return siCode > 0; }

// The status code of a SIGFPE by its si_code.
std::uint32_t ArithmeticFaultStatus(int siCode);

// The status code of a SIGILL by its si_code: privileged instructions and
// registers, or an illegal instruction of any other kind.
std::uint32_t IllegalInstructionStatus(int siCode);

}  // namespace prumer
