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

// The next piece from the bytes in hand, where it lies; false when only a
// fill can bring it.
inline bool AdvanceCursor(InputCursor& c) {
  std::int32_t next = c.handedOut.load(std::memory_order_relaxed) + kInputPiece;
  if (next > c.advanceTo) return false;
  c.handedOut.store(next, std::memory_order_relaxed);
  return true;
}

}  // namespace prumer
