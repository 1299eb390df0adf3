// Storing an extended into a double, with the overflow fault.
#pragma once

#include "numeric/extended.h"

namespace prumer {

// Rounds to double; a value at or beyond the overflow threshold raises
// EOverflow at the caller's place, and nothing is stored.
double StoreDouble(Extended value);

}  // namespace prumer
