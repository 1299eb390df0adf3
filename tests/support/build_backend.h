// What tests ask of the build's own backend beyond what the program needs:
// its name, and a sum of any two operands (the program adds only where it
// knows the sum finite).
#pragma once

#include "numeric/extended.h"

#if defined(PRUMER_X87_ENTRY_POINTS)
#include "support/x87_entry_points.h"
#else
#include "numeric/soft/soft_extended.h"
#endif

namespace prumer::testing {

#if defined(PRUMER_X87_ENTRY_POINTS)
constexpr const char* kBackendName = "x87";
inline Extended Add(Extended a, Extended b) { return x87::Add(a, b); }
#else
constexpr const char* kBackendName = "soft";
inline Extended Add(Extended a, Extended b) { return soft::Add(a, b); }
#endif

}  // namespace prumer::testing
