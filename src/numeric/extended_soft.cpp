// The software backend has all its operations inline in its header.
#include "numeric/extended.h"

namespace prumer {
const char* ExtendedBackendName() { return "soft"; }
}  // namespace prumer
