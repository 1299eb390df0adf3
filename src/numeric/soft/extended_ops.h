// The Extended operations on the software implementation.
#pragma once

#include "numeric/soft/soft_extended.h"

namespace prumer {

// Which arithmetic the build uses, for messages and benchmarks.
constexpr const char* kExtendedBackendName = "soft";

inline Extended FromDouble(double d) { return soft::FromDouble(d); }
inline Extended Add(Extended a, Extended b) { return soft::Add(a, b); }
inline Extended Mul(Extended a, Extended b) { return soft::Mul(a, b); }
inline Extended Div(Extended a, Extended b) { return soft::Div(a, b); }
inline bool Less(Extended a, Extended b) { return soft::Less(a, b); }
inline DoubleStore ToDouble(Extended a) { return soft::ToDouble(a); }
inline DoubleStore AddDoubles(double a, double b) { return soft::AddDoubles(a, b); }

}  // namespace prumer
