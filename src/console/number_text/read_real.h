// Reading one real number from a text stream.
#pragma once

#include "console/number_text/text_to_real.h"
#include "console/text_stream.h"
#include "numeric/extended.h"

namespace prumer {

// Skips codes 0-32, takes a token of at most 64 bytes and converts it. Sets
// the I/O result code to 106 for a token that is not a number; raises the
// overflow fault for a number beyond the extended range. At the end of input
// before any token the result is +0 and foundToken is false.
Extended ReadReal(TextStream& s, bool& foundToken);

}  // namespace prumer
