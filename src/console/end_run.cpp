// The end of the run: hooks out, streams closed, input given back, process ended.
#include <initializer_list>

#include "console/console_hooks.h"
#include "console/text_stream.h"

namespace prumer {

void EndRun(int exitCode) {
  RunExitHook();
  // Closing: the output streams write out what they still hold. Failures
  // here are recorded and never examined. Standard input stays as it is:
  // what it read ahead is given back next.
  for (TextStream* s : {&StdOut, &StdErr}) {
    WriteOut(*s);
    s->state = TextStream::State::Closed;
  }
  Platform& platform = CurrentPlatform();
  platform.GiveBackUnused();
  platform.ExitProcess(exitCode);
  __builtin_unreachable();  // a virtual call does not carry its noreturn
}

}  // namespace prumer
