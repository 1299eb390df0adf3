// The three standard streams, their storage, and their start-up.
#include <initializer_list>

#include "console/code_page.h"
#include "console/text_stream.h"

namespace prumer {

namespace {

// Standard input's storage: the stream's own, filled by the read-ahead.
alignas(64) unsigned char standardInputStorage[kInputStorage];
OutputBuffer standardOutputBuffer;
OutputBuffer standardErrorBuffer;

}  // namespace

TextStream StdIn{{standardInputStorage, 0, 0, 0, 0}, TextStream::State::Closed, false, StdHandleId::Input, 0, nullptr};
TextStream StdOut{{nullptr, 0, 0, 0, 0}, TextStream::State::Closed, false, StdHandleId::Output, 0, &standardOutputBuffer};
TextStream StdErr{{nullptr, 0, 0, 0, 0}, TextStream::State::Closed, false, StdHandleId::Error, 0, &standardErrorBuffer};

namespace detail {
std::uint32_t ansiCodePage = 0;
}

void StartConsoleStreams() {
  for (TextStream* s : {&StdIn, &StdOut, &StdErr}) {
    s->state = TextStream::State::Closed;
    s->lineFlush = false;
    s->pos = 0;
    s->handedOut = 0;
    s->inHand = 0;
    s->advanceTo = 0;
  }
  // Closed, standard input shows a 0 at its place with nothing handed out:
  // a reader that finds a blank there and no byte handed out takes the way
  // that opens it, and needs no test of the state on every line.
  StdIn.data[0] = 0;
  detail::ansiCodePage = CurrentPlatform().GetACP();
}

}  // namespace prumer
