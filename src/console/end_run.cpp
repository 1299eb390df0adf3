// The end of the run: hooks out, streams closed, input given back, process ended.
#include <initializer_list>

#include "console/console_hooks.h"
#include "console/text_stream.h"

namespace prumer {

void EndRun(int exitCode) {
  RunExitHook();
  // Closing: the input stream has nothing to hand over; output streams write
  // out what they still hold. Failures here are recorded and never examined.
  for (TextStream* s : {&StdIn, &StdOut, &StdErr}) {
    WriteOut(*s);
    s->state = TextStream::State::Closed;
  }
  Platform& platform = CurrentPlatform();
  platform.GiveBackUnused();
  platform.ExitProcess(exitCode);
  __builtin_unreachable();  // a virtual call does not carry its noreturn
}

}  // namespace prumer
