// One read or one write of a handle, as the platform layer reports it: a
// failure carries the system error code.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace prumer {

// At most size bytes, whatever one read of the handle delivers.
ReadOutcome ReadHandle(Handle handle, void* buffer, std::int32_t size);

// 0, or the error code of the failed write.
std::int32_t WriteHandle(Handle handle, const void* data, std::int32_t size);

}  // namespace prumer
