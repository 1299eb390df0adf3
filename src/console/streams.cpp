// The three standard streams and their start-up.
#include <initializer_list>

#include "console/text_stream.h"
#include "console/code_page.h"

namespace prumer {

TextStream StdIn{TextStream::State::Closed, false, StdHandleId::Input, 0, 0, 0, StdIn.buffer, 0, nullptr, {}};
TextStream StdOut{TextStream::State::Closed, false, StdHandleId::Output, 0, 0, 0, StdOut.buffer, 0, nullptr, {}};
TextStream StdErr{TextStream::State::Closed, false, StdHandleId::Error, 0, 0, 0, StdErr.buffer, 0, nullptr, {}};

namespace detail {
std::uint32_t ansiCodePage = 0;
}

void StartConsoleStreams() {
  for (TextStream* s : {&StdIn, &StdOut, &StdErr}) {
    s->state = TextStream::State::Closed;
    s->lineFlush = false;
    s->pos = 0;
    s->handedOut = 0;
    s->data = s->buffer;
    s->inHand = 0;
    s->lender = nullptr;
    s->buffer[0] = 0;  // an empty input buffer ends in its 0 too
  }
  detail::ansiCodePage = CurrentPlatform().GetACP();
}

}  // namespace prumer
