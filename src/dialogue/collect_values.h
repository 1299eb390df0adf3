// The averaging dialogue's collection loop.
#pragma once

#include <cstdint>

namespace prumer {

// Prompts, then reads one value per line until a negative one (or the end
// of input). Count holds the values accepted so far whenever a step could
// end the run, and all of them at the end; Average is written only at the
// end, and only when a value was accepted. The count is 64-bit so a very
// long input cannot wrap it.
void CollectValues(double& Average, std::int64_t& Count);

}  // namespace prumer
