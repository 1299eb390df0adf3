// Lines whose running sum or mean, as the dialogue forms them, lands on or
// beside a tie of the double rounding: there a result rounded once, or a
// sticky bit lost, changes the stored bits. Random values almost never meet
// there.
#pragma once

#include <string>
#include <vector>

#include "differential/token_generator.h"

namespace prumer::testing {

struct SumTieLine {
  std::string token;
  bool usualForm;  // false: the line starts with a blank
};

// A run of length non-negative values. The first is random; each next one
// is made against the reference's running sum s so far: 2^-g s for gaps g
// of 53, 54 and 63 to 65 binades (53 puts the sum on a double's midpoint
// once rounded to 64 bits), with a few units more or less in its last
// places, or now and then a value near s itself, which moves s's last bits.
// Each value is written in digits that the reference reads back as exactly
// that double where up to 20 digits can, spelled now and then with a sign
// or a long exponent.
std::vector<SumTieLine> SumTieRun(SplitMix& rng, int length);

// Lines whose mean the double rounding decides: a value s, then zeros, so
// that s divided by the count (odd, above 2048: no smaller count can do it)
// lies, once rounded to 64 bits, on a double's midpoint or a unit beside it.
std::vector<std::string> MeanTieLines(SplitMix& rng);

}  // namespace prumer::testing
