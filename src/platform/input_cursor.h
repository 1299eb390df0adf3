// Where the reader of standard input stands in the storage it owns
// (input_layout.h), shared with the read-ahead that fills it.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/input_layout.h"

namespace prumer {

// data[pos, handedOut) is handed out and not yet read; data[handedOut,
// inHand) is read ahead and not yet handed out; data[inHand] is 0. Only
// pieces handed out count as read from the input: the input is given back
// to handedOut. handedOut and inHand are read by the handler that gives
// the input back when the process is ended, at any moment: lock-free
// atomics, each changed by one store, a state that is whole before and
// after it. pos and advanceTo are the reader's and the filler's alone.
struct InputCursor {
  unsigned char* data;
  std::int32_t pos;
  std::atomic<std::int32_t> handedOut;
  std::atomic<std::int32_t> inHand;
  // Pieces up to here may be handed out with no system call.
  std::int32_t advanceTo;
};
static_assert(std::atomic<std::int32_t>::is_always_lock_free);

// Hands out pieces from the bytes in hand, where they lie, until the one
// that holds data[last] is out: as many as reads up to that byte would
// take, none when it is out already, in one store. False, with nothing
// handed out, when that takes a fill. Choosing the count by arithmetic,
// not by a test on each line, spares a branch that misses at every
// piece's end.
inline bool HandOutThrough(InputCursor& c, std::int32_t last) {
  std::int32_t out = c.handedOut.load(std::memory_order_relaxed);
  std::int32_t missing = last + 1 - out;
  missing = missing > 0 ? missing : 0;
  std::int32_t next = out + (missing + kInputPiece - 1) / kInputPiece * kInputPiece;
  if (next > c.advanceTo) [[unlikely]]
    return false;
  c.handedOut.store(next, std::memory_order_relaxed);
  return true;
}

// The next piece from the bytes in hand; false when only a fill can bring it.
inline bool AdvanceCursor(InputCursor& c) {
  return HandOutThrough(c, c.handedOut.load(std::memory_order_relaxed));
}

}  // namespace prumer
