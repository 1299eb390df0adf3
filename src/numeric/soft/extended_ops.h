// The Extended operations on the software implementation.
#pragma once

#include "numeric/soft/soft_extended.h"

namespace prumer {

// Forwards by name to the soft namespace; the soft:: qualifier is needed, since an unqualified
// call here would find the wrapper itself and recurse.
inline Extended FromDouble(double d) { return soft::FromDouble(d); }
inline Extended FromUint64(std::uint64_t v) { return soft::FromUint64(v); }
// Widening to 64 bits loses nothing, so one routine serves both: 1 is shifted left by 63 and gets
// exponent field 16383.
inline Extended FromUint32(std::uint32_t v) { return soft::FromUint64(v); }
inline Extended Negate(Extended a) { return soft::Negate(a); }
inline Extended NegateIf(Extended a, bool negate) { return negate ? soft::Negate(a) : a; }
inline Extended Mul(Extended a, Extended b) { return soft::Mul(a, b); }
inline Extended Div(Extended a, Extended b) { return soft::Div(a, b); }
// Software results need no guard against leaving the range.
inline Extended AddInRange(Extended a, Extended b) { return soft::Add(a, b); }
inline Extended MulInRange(Extended a, Extended b) { return soft::Mul(a, b); }
inline Extended DivInRange(Extended a, Extended b) { return soft::Div(a, b); }
inline DoubleStore ToDouble(Extended a) { return soft::ToDouble(a); }
// Drops the overflow flag, so a product past the threshold would come back as a plain 0.0.
inline double MulToDoubleInRange(Extended a, Extended b) { return soft::MulToDouble(a, b).value; }
inline double DivToDoubleInRange(Extended a, Extended b) { return soft::DivToDouble(a, b).value; }
inline DoubleStore AddDoubles(double a, double b) { return soft::AddDoubles(a, b); }
// An infinite operand still gives the right value, as its sum is stored as an infinity without the
// overflow flag.
inline double AddDoublesInRange(double a, double b) { return soft::AddDoubles(a, b).value; }

}  // namespace prumer
