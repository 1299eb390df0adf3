/*
 * Holds each thread's own I/O status code, starting at zero.
 */
#include "console/io_result.h"

namespace prumer::detail {
constinit thread_local std::int32_t ioResult = 0;
}
