#include "platform/win32/control_events.h"

#include "platform/platform.h"
#include "platform/status_codes.h"

namespace prumer {

namespace {

CRITICAL_SECTION hold;
// Made before the handler is installed, and never changed after.
bool holdMade = false;
HANDLE reader = nullptr;

BOOL WINAPI OnControlEvent(DWORD event) {
  if (!GiveBackForControlEvent(event)) return FALSE;
  ::ExitProcess(status::kControlCExit);
}

}  // namespace

void GiveBackOnControlEvents() {
  if (holdMade) return;
  ::InitializeCriticalSection(&hold);
  holdMade = true;
  HANDLE process = ::GetCurrentProcess();
  ::DuplicateHandle(process, ::GetCurrentThread(), process, &reader, THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE,
                    0);
  ::SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

// The hold is a critical section, which the handler's thread takes too:
// the same thread may take it again, as the giving back does.
void HoldControlEvents() {
  if (holdMade) ::EnterCriticalSection(&hold);
}

void ReleaseControlEvents() {
  if (holdMade) ::LeaveCriticalSection(&hold);
}

bool GiveBackForControlEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return false;
  if (!holdMade) return true;  // nothing read ahead
  ::EnterCriticalSection(&hold);
  // A thread is stopped only once its context can be read.
  if (reader != nullptr && ::SuspendThread(reader) != static_cast<DWORD>(-1)) {
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    ::GetThreadContext(reader, &context);
  }
  NativePlatform().GiveBackUnused();
  ::LeaveCriticalSection(&hold);
  return true;
}

}  // namespace prumer
