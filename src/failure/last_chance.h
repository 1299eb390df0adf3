// The last-chance handler: where every failure of the run ends.
#pragma once

namespace prumer {

// Start-up in its required order, then body inside the handler. body ends
// the run itself; a failure raised out of it is reported and ends it with 1.
[[noreturn]] void RunGuarded(void (*body)());

}  // namespace prumer
