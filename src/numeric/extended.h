// The extended real type: x87 80-bit layout, 64-bit significand, explicit integer bit.
#pragma once

#include "numeric/extended_type.h"

// The backend's operations, from the include folder the build selects:
//   Extended FromDouble(double), FromUint64(uint64_t), FromUint32(uint32_t);
//     exact
//   Extended Negate(Extended);                        the sign bit flipped
//   Extended NegateIf(Extended, bool);                flipped when the flag is set
//   Extended Mul/Div(Extended, Extended);             rounded once to 64 bits,
//     nearest, ties to even; a result beyond the range is an infinity, which
//     callers that must fault test for (see ScaleByPowerOfTen)
//   Extended AddInRange/MulInRange/DivInRange(Extended, Extended);
//     the same, for finite operands whose result the caller knows to lie
//     within the range (and, for a quotient, a divisor that is not zero)
//   DoubleStore ToDouble(Extended);
//   double MulToDoubleInRange/DivToDoubleInRange(Extended, Extended);
//     ToDouble(MulInRange/DivInRange).value: both roundings, the result's
//     to 64 bits and the store's, where the caller knows the result finite
//     and below the overflow threshold
//   DoubleStore AddDoubles(double, double);           the widened sum, rounded once
//     to 64 bits, then stored as ToDouble does
//   double AddDoublesInRange(double, double);         the same where the caller
//     knows that neither is a NaN, that at most one is an infinity, and that
//     a finite sum stays below the overflow threshold
// None of them raises a floating-point fault under the run's control word:
// an invalid operation gives a NaN.
#include "extended_ops.h"
