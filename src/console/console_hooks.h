// The two places where the console calls up into failure reporting. Both
// default to a plain exit, so the console works (and is tested) alone.
#pragma once

namespace prumer {

// Error kinds handed to the error hook: 0 to 2 here, 3 to 26 the rows of the
// failure reporting's table, of which the console raises only overflow.
enum ErrorKind : int {
  kErrorIo = 0,
  kErrorOutOfMemory = 1,
  kErrorInvalidPointer = 2,
  kErrorOverflow = 8,
};

// Must not return: turns the failure into an exception raised at location.
using ErrorHookProc = void (*)(int kind, const void* location);
// Runs first when the run ends, before the streams are closed.
using ExitHookProc = void (*)();

void SetErrorHook(ErrorHookProc hook);
void SetExitHook(ExitHookProc hook);

// Calls the installed error hook; without one, ends the run with exit code 1.
[[noreturn]] void RaiseError(int kind, const void* location);

// Calls the installed exit hook, if any.
void RunExitHook();

}  // namespace prumer
