// Storing an extended into a double, with the overflow fault.
#pragma once

#include "console/console_hooks.h"
#include "numeric/extended.h"
#include "platform/code_site.h"

namespace prumer {

// Rounds to double; a value at or beyond the overflow threshold raises
// EOverflow at the place Place names, and nothing is stored.
template <class Place>
inline double StoreDouble(DoubleStore rounded) {
  if (rounded.overflow) [[unlikely]]
    RaiseError(kErrorOverflow, CodeSite<Place>());
  return rounded.value;
}
template <class Place>
inline double StoreDouble(Extended value) {
  return StoreDouble<Place>(ToDouble(value));
}

// A value the caller knows to be finite and below the overflow threshold:
// rounded to double without a test.
inline double StoreDoubleInRange(Extended value) { return ToDoubleInRange(value); }

}  // namespace prumer
