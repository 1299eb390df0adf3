#include "failure/hooks.h"

#include <cstdlib>

#include "console/console_hooks.h"
#include "console/io_result.h"
#include "failure/failure.h"

namespace prumer {

bool InstallHooks() {
  // The record needs no memory, but the one throw takes its object from the
  // heap, with only a small reserve of the runtime's for when that fails. A
  // heap that gives nothing now is a memory failure before the hooks are in,
  // which the caller ends with the plain run-time error line.
  void* probe = std::malloc(sizeof(Raised));
  if (probe == nullptr) return false;
  std::free(probe);
  SetErrorHook(ErrorHook);
  SetExitHook(RemoveHooks);
  return true;
}

void RemoveHooks() {
  SetErrorHook(nullptr);
  SetExitHook(nullptr);
}

void ErrorHook(int kind, const void* location) {
  if (kind == kErrorIo) {
    RecordIoError(TakeIoResult(), location);
  } else {
    RecordError(kind, location);
  }
  throw Raised{};
}

}  // namespace prumer
