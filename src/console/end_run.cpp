// The I/O check, the hooks up into failure reporting, and the end of the run.
#if defined(_MSC_VER)
#include <intrin.h>
#endif

#include <initializer_list>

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

// Not inlined: its return address is the place just after each check.
#if defined(_MSC_VER)
__declspec(noinline) void IoCheck() {
  if (IoResult() != 0) RaiseError(kErrorIo, _ReturnAddress());
}
#else
__attribute__((noinline)) void IoCheck() {
  if (IoResult() != 0) RaiseError(kErrorIo, __builtin_return_address(0));
}
#endif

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
