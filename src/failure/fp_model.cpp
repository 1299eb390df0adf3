#include "failure/fp_model.h"

#include "console/code_site.h"
#include "console/console_hooks.h"

namespace prumer {

// Each store in the program then has its own location.
PRUMER_CODE_SITE double StoreDouble(Extended value) {
  DoubleStore r = ToDouble(value);
  if (r.overflow) RaiseError(kErrorOverflow, PRUMER_RETURN_ADDRESS());
  return r.value;
}

}  // namespace prumer
