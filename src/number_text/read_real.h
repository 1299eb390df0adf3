// Reading one real number from a text stream: finding its token, then
// converting it.
#pragma once

#include "console/text_input.h"
#include "number_text/text_to_real.h"
#include "numeric/extended.h"

namespace prumer {

namespace detail {

// What a read makes of its token's conversion: 106 for a token that is not
// a number, with the digits before the failing byte as the value (finite
// and below 10^65, so that the caller can store it before its check ends
// the run); the overflow fault for a number beyond the extended range.
Extended TakeConverted(const TextToRealResult& r);

}  // namespace detail

// Skips codes 0-32, takes a token of at most 64 bytes and converts it. Sets
// the I/O result code to 106 for a token that is not a number; raises the
// overflow fault for a number beyond the extended range. At the end of input
// before any token the result is +0 and foundToken is false.
Extended ReadReal(InputStream& s, bool& foundToken);

}  // namespace prumer
