// The I/O result code: the sticky status that stream operations leave for the I/O check.
#pragma once

#include <cstdint>

namespace prumer {

namespace detail {
extern constinit thread_local std::int32_t ioResult;
}

// Stores only failures, so the last failure of a statement wins and a later
// success cannot hide it.
inline void SetIoResult(std::int32_t code) {
  if (code != 0) detail::ioResult = code;
}
inline std::int32_t IoResult() { return detail::ioResult; }
inline std::int32_t TakeIoResult() {
  std::int32_t code = detail::ioResult;
  detail::ioResult = 0;
  return code;
}

constexpr std::int32_t kNoInputHandle = 104;
constexpr std::int32_t kNoOutputHandle = 105;
constexpr std::int32_t kInvalidNumericInput = 106;

}  // namespace prumer
