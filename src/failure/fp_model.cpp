#include "failure/fp_model.h"

#include "platform/code_site.h"
#include "console/console_hooks.h"

namespace prumer {

// Its return address is the place of the store that overflowed.
PRUMER_CODE_SITE void detail::StoreOverflow() { RaiseError(kErrorOverflow, PRUMER_RETURN_ADDRESS()); }

}  // namespace prumer
