// The registry of the two hooks up into failure reporting.
#include "console/console_hooks.h"

#include "console/text_stream.h"

namespace prumer {

namespace {
ErrorHookProc errorHook = nullptr;
ExitHookProc exitHook = nullptr;
}  // namespace

void SetErrorHook(ErrorHookProc hook) { errorHook = hook; }
void SetExitHook(ExitHookProc hook) { exitHook = hook; }

void RaiseError(int kind, const void* location) {
  if (errorHook != nullptr) errorHook(kind, location);
  EndRun(1);
}

void RunExitHook() {
  if (exitHook != nullptr) exitHook();
}

}  // namespace prumer
