// The floating-point environment of the run.
#pragma once

#include <cstdint>

namespace prumer {

// 64-bit significands, round to nearest, faults for invalid operation,
// division by zero and overflow; denormal operands, underflow and inexact
// results masked.
constexpr std::uint16_t kDefaultControlWord = 0x1332;

// Clears pending faults and loads the default control word (on x86; other
// processors get their default environment).
void ResetFloatingPoint();

}  // namespace prumer
