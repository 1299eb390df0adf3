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

}  // namespace prumer
