#include "failure/last_chance.h"

#include <new>

#include "platform/code_site.h"
#include "console/text_stream.h"
#include "failure/error_kinds.h"
#include "failure/fp_environment.h"
#include "failure/hooks.h"
#include "failure/report.h"

namespace prumer {

namespace {

// Faults arrive on the faulting thread, possibly with the heap in an unknown
// state: the object is built in place here.
alignas(std::max_align_t) unsigned char faultStorage[kExceptionStorageSize];

[[noreturn]] void OnFault(const FaultRecord& record) {
  ResetFloatingPoint();
  Exception* object = BuildFaultException(record, faultStorage);
  ReportHook(object, record.codeAddress);
}

}  // namespace

void LastChance(TObject* object, const void* location) {
  ResetFloatingPoint();
  ReportHook(object, location);
}

void RunGuarded(void (*body)()) {
  CurrentPlatform().InstallFaultHandler(OnFault);
  CurrentPlatform().KeepFailedWritesAsErrors();
  ResetFloatingPoint();
  StartConsoleStreams();
  if (!InstallHooks()) RunErrorLine(203, CodeSite<struct InstallingHooks>());
  try {
    body();
  } catch (const Raised& raised) {
    LastChance(raised.object, raised.location);
  } catch (const std::bad_alloc&) {
    LastChance(OutOfMemoryObject(), CodeSite<struct InTheDialogue>());
  }
  EndRun(0);
}

}  // namespace prumer
