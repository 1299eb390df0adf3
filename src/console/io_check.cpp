// The failing side of the I/O check.
#include "console/console_hooks.h"
#include "console/text_stream.h"
#include "platform/code_site.h"

namespace prumer {

// Its return address is the place just after each check.
PRUMER_CODE_SITE void detail::IoCheckFailed() { RaiseError(kErrorIo, PRUMER_RETURN_ADDRESS()); }

}  // namespace prumer
