// The last-chance handler: where every exception of the run ends.
#pragma once

#include "failure/exceptions.h"

namespace prumer {

// Start-up in its required order, then body inside the handler. body ends
// the run itself; an exception out of it is reported and ends it with 1.
[[noreturn]] void RunGuarded(void (*body)());

// Resets the floating-point unit and reports.
[[noreturn]] void LastChance(TObject* object, const void* location);

}  // namespace prumer
