// A whole dialogue run in this process over the fake platform, against the
// reference's: standard output to the byte, the exit code, the report class,
// the count and the mean's bits.
#pragma once

#include <string>

#include "differential/token_generator.h"

namespace prumer::testing {

// Empty when both agree; otherwise both sides. The input reaches the
// program in reads of random sizes taken from rng, or read ahead in blocks
// of random sizes.
std::string DialogueDisagreement(const std::string& input, SplitMix& rng);

}  // namespace prumer::testing
