#include "failure/last_chance.h"

#include <new>

#include "platform/code_site.h"
#include "console/console_hooks.h"
#include "console/text_stream.h"
#include "failure/failure.h"
#include "failure/fp_environment.h"
#include "failure/hooks.h"
#include "failure/report.h"

namespace prumer {

namespace {

// Resets the floating-point unit and reports RunFailure.
[[noreturn]] void LastChance() {
  ResetFloatingPoint();
  ReportHook();
}

// Faults arrive on the faulting thread, possibly with the heap in an unknown
// state: the record is filled in place.
[[noreturn]] void OnFault(const FaultRecord& record) {
  ResetFloatingPoint();
  RecordFault(record);
  ReportHook();
}

}  // namespace

void RunGuarded(void (*body)()) {
  CurrentPlatform().InstallFaultHandler(OnFault);
  CurrentPlatform().KeepFailedWritesAsErrors();
  ResetFloatingPoint();
  StartConsoleStreams();
  if (!InstallHooks()) RunErrorLine(203, CodeSite<struct InstallingHooks>());
  try {
    body();
  } catch (const Raised&) {
    LastChance();
  } catch (const std::bad_alloc&) {
    RecordError(kErrorOutOfMemory, CodeSite<struct InTheDialogue>());
    LastChance();
  }
  EndRun(0);
}

}  // namespace prumer
