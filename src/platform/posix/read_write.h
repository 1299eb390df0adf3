// One read or one write of a descriptor, as the platform layer reports it:
// interrupted calls are repeated, a descriptor that is not ready (a
// non-blocking pipe or terminal) is waited for, and a failure carries the
// Windows system error code for its errno.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace prumer {

// At most size bytes, whatever one read of the descriptor delivers.
ReadOutcome ReadDescriptor(int fd, void* buffer, std::int32_t size);

// All size bytes, through as many writes as the descriptor takes; 0, or the
// error code of the write that failed.
std::int32_t WriteDescriptor(int fd, const void* data, std::int32_t size);

}  // namespace prumer
