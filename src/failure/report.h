// The fatal error report and the plain run-time error line.
#pragma once

#include <cstdint>

#include "failure/failure.h"
#include "failure/text_builder.h"

namespace prumer {

constexpr int kReportMax = 1024;
using ReportText = TextBuilder<kReportMax>;

// "Exception %s in module %s at %p.\r\n%s%s\r\n", cut at 1024 units.
ReportText FormatReport(const Failure& failure);

// Writes out standard output, then the report of RunFailure to standard
// error, and ends the run with exit code 1.
[[noreturn]] void ReportHook();

// For a failure while the hooks are not installed: "Runtime error NNN at
// XXXXXXXX" on standard output, and the number as exit code.
[[noreturn]] void RunErrorLine(int number, const void* location);

}  // namespace prumer
