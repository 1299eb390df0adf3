#include "platform/standard_input.h"

namespace prumer {

// Zeroed storage, closed: the process may end from a fault handler before
// any read, with nothing to give back.
constinit InputStream StdIn;

void GiveBackStandardInput() { StdIn.GiveBack(); }

}  // namespace prumer
