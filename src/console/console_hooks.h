// The two places where the console calls up into failure reporting. Both
// default to a plain exit, so the console works (and is tested) alone.
#pragma once

namespace prumer {

// Error kinds handed to the error hook, each a row of failure reporting's
// table (class and message, failure/error_kinds.cpp). Named here: the
// hook's own three, and those a status code maps to. The console raises
// only the I/O error and overflow.
enum ErrorKind : int {
  kErrorIo = 0,
  kErrorOutOfMemory = 1,
  kErrorInvalidPointer = 2,
  kErrorDivByZero = 3,
  kErrorRangeError = 4,
  kErrorIntOverflow = 5,
  kErrorInvalidOp = 6,
  kErrorZeroDivide = 7,
  kErrorOverflow = 8,
  kErrorUnderflow = 9,
  kErrorAccessViolation = 11,
  kErrorPrivilege = 12,
  kErrorControlC = 13,
  kErrorStackOverflow = 14,
  kErrorExternalException = 22,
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
