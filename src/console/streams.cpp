// The standard output streams and the start-up of all three.
#include <initializer_list>

#include "console/code_page.h"
#include "console/text_stream.h"
#include "platform/standard_input.h"

namespace prumer {

TextStream StdOut{TextStream::State::Closed, false, StdHandleId::Output, 0, 0, {}};
TextStream StdErr{TextStream::State::Closed, false, StdHandleId::Error, 0, 0, {}};

namespace detail {
std::uint32_t ansiCodePage = 0;
}

void StartConsoleStreams() {
  for (TextStream* s : {&StdOut, &StdErr}) {
    // The next WriteBytes then fetches the handle anew, so the old one can stay.
    s->state = TextStream::State::Closed;
    s->lineFlush = false;
    // Bytes still waiting are dropped, not written.
    s->pos = 0;
  }
  StdIn.Close();
  // WriteText converts with this page, so start-up must precede the first text.
  detail::ansiCodePage = CurrentPlatform().GetACP();
}

}  // namespace prumer
