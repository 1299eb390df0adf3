// The error codes that a failed read or write reports, as Windows system error
// codes on every platform: one failure reads the same wherever it happens.
#pragma once

#include <cstdint>
#include <span>

namespace prumer {

struct SystemErrorRow {
  int errnoValue;
  std::int32_t windowsCode;
};

// The translation, one row per errno that has a Windows counterpart.
std::span<const SystemErrorRow> SystemErrorTable();

// An errno without a Windows counterpart is reported as this flag or'ed with
// the errno. Bit 29 is the bit that Windows leaves to applications: no system
// error code has it set, so such a code can never be taken for a Windows code
// or for one of the program's own codes (2 to 5, 100 to 106).
constexpr std::int32_t kUnmappedErrnoFlag = 0x20000000;

// ERROR_BROKEN_PIPE: a read whose writing end has gone. The stream counts it
// as the end of input; a write to a pipe without a reader is EPIPE in the table.
constexpr std::int32_t kReadBrokenPipe = 109;

// The Windows system error code for errnoValue; never 0.
std::int32_t WindowsErrorCode(int errnoValue);

}  // namespace prumer
