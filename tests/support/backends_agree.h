// When a result of the x87 backend and one of the software backend agree.
//
// Every bit must agree for a result whose operands hold no NaN, including
// the NaN an invalid operation makes (both backends make the processor's
// default one, FFFF:C000000000000000), and for a widened double, NaNs too
// (both quieten it and keep the payload); so must every comparison and
// every overflow signal of a store into a double. Where an operand is a
// NaN, or a NaN is stored into a double, only being a NaN must agree: the
// processor passes the payload on, the software backend answers its default
// NaN, and the program computes with no NaN.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/extended_type.h"
#include "support/extended_bits.h"

namespace prumer::testing {

// Looked at as an integer: on i686 a floating-point test would load it.
inline bool IsNaNDouble(double d) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull && (bits & 0xFFFFFFFFFFFFFull) != 0;
}

inline bool BackendsAgree(Extended x87, Extended soft, bool nanOperand) {
  return nanOperand ? IsNaN(x87) && IsNaN(soft) : SameBits(x87, soft);
}

inline bool BackendsAgree(DoubleStore x87, DoubleStore soft) {
  if (x87.overflow || soft.overflow) return x87.overflow == soft.overflow;
  if (IsNaNDouble(x87.value) || IsNaNDouble(soft.value)) return IsNaNDouble(x87.value) && IsNaNDouble(soft.value);
  return std::bit_cast<std::uint64_t>(x87.value) == std::bit_cast<std::uint64_t>(soft.value);
}

}  // namespace prumer::testing
