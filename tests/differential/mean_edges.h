// Means at the edges of the printed form, beside the powers of ten: where
// the digit integer y (reference::ExponentDigits) is 10^18 and so has 19
// digits, and where 15 nines and the digit after them carry into the
// exponent, or just fail to. Random means almost never come there: a carry
// out of 15 nines wants a mean within 5 parts in 10^16 below a power of ten.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "differential/token_generator.h"

namespace prumer::testing {

struct EdgeMean {
  std::uint64_t bits;  // the mean, a positive double
  int power;           // beside 10^power
};

struct MeanEdge {
  const char* what;
  std::vector<EdgeMean> means;
};

// The doubles within 16 units of what 1e<n> reads as, n from -323 to 308,
// sorted into the edges by the reference's y; the first edge holds what
// 1e<n> reads as itself.
const std::vector<MeanEdge>& MeanEdges();

// Lines whose mean is mean, ended by a negative line: the mean alone
// (spelled as 1e<power> where that reads as it), two values either side of
// it, or a multiple of it by 2^s and zeros.
std::string DialogueWithMean(const EdgeMean& mean, SplitMix& rng);

}  // namespace prumer::testing
