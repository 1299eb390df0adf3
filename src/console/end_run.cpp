// The I/O check, the hooks up into failure reporting, and the end of the run.
#include <initializer_list>

#include "console/code_site.h"
#include "console/console_hooks.h"
#include "console/io_result.h"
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

// Its return address is the place just after each check.
PRUMER_CODE_SITE void detail::IoCheckFailed() { RaiseError(kErrorIo, PRUMER_RETURN_ADDRESS()); }

void EndRun(int exitCode) {
  if (exitHook != nullptr) exitHook();
  // Closing: the input stream has nothing to hand over; output streams write
  // out what they still hold. Failures here are recorded and never examined.
  for (TextStream* s : {&StdIn, &StdOut, &StdErr}) {
    WriteOut(*s);
    s->state = TextStream::State::Closed;
  }
  CurrentPlatform().ExitProcess(exitCode);
  __builtin_unreachable();
}

}  // namespace prumer
