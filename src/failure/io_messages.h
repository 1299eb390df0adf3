// The messages for I/O result codes.
#pragma once

#include <cstdint>

#include "failure/text_builder.h"

namespace prumer {

constexpr int kIoMessageMax = 64;

// The table's message for the code, or "I/O error %d".
TextBuilder<kIoMessageMax> IoErrorMessage(std::int32_t code);

}  // namespace prumer
