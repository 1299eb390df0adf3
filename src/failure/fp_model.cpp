#include "failure/fp_model.h"

#include "console/console_hooks.h"

namespace prumer {

// Not inlined: each store in the program then has its own location.
__attribute__((noinline)) double StoreDouble(Extended value) {
  DoubleStore r = ToDouble(value);
  if (r.overflow) RaiseError(kErrorOverflow, __builtin_return_address(0));
  return r.value;
}

}  // namespace prumer
