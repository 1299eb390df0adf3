// Storing an extended into a double, with the overflow fault.
#pragma once

#include "numeric/extended.h"

namespace prumer {

namespace detail {
// Raises EOverflow at the place it is called from; not marked as not
// returning, so that each store keeps its own call.
void StoreOverflow();
}  // namespace detail

// Rounds to double; a value at or beyond the overflow threshold raises
// EOverflow at the caller's place, and nothing is stored.
inline double StoreDouble(DoubleStore rounded) {
  if (rounded.overflow) [[unlikely]]
    detail::StoreOverflow();
  return rounded.value;
}
inline double StoreDouble(Extended value) { return StoreDouble(ToDouble(value)); }

}  // namespace prumer
