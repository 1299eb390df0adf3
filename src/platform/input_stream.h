// Standard input's stream: its storage (input_layout.h), the counters over
// it, the fill that the read-ahead (read_ahead.h) answers, the giving back
// and the end of input. The stream alone writes the counters; a reader
// reads the bytes and steps pos.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/input_layout.h"
#include "platform/platform.h"
#include "platform/read_ahead.h"

namespace prumer {

// Put after the unread bytes at the end of input and never consumed, so
// that every later read finds the end again without a call.
constexpr unsigned char kEndOfInputByte = 26;

// data[pos, handedOut) is handed out and not yet read; data[handedOut,
// inHand) is read ahead and not yet handed out (a scan may look at it, but
// a byte there counts only once handed out); data[inHand] is 0, with
// kScanReadAhead readable bytes after it. Only pieces handed out count as
// read from the input: the input is given back to handedOut.
//
// Closed, as in static storage from the start, pos and handedOut are equal
// with a 0 there: a reader that finds a blank there and no byte handed out
// takes the way that opens the stream, and needs no test of the state on
// every line.
class InputStream {
 public:
  constexpr InputStream() = default;

  // Starts reading through handle, over the system's calls; the system is
  // asked nothing yet. Reading ahead starts anew: call it once per process.
  void Open(ReadAheadSystem& system, Handle handle);
  // Closed, with nothing held and nothing to give back.
  void Close();
  bool IsOpen() const { return open_; }

  const unsigned char* Data() const { return data_; }
  std::int32_t HandedOut() const { return handedOut_.load(std::memory_order_relaxed); }
  std::int32_t InHand() const { return inHand_.load(std::memory_order_relaxed); }

  // Hands out pieces from the bytes in hand, where they lie, until the one
  // that holds data[last] is out: as many as reads up to that byte would
  // take, none when it is out already, in one store. False, with nothing
  // handed out, when that takes a fill. Choosing the count by arithmetic,
  // not by a test on each line, spares a branch that misses at every
  // piece's end.
  bool HandOutThrough(std::int32_t last) {
    std::int32_t out = handedOut_.load(std::memory_order_relaxed);
    std::int32_t missing = last + 1 - out;
    missing = missing > 0 ? missing : 0;
    std::int32_t next = out + (missing + kInputPiece - 1) / kInputPiece * kInputPiece;
    if (next > advanceTo_) [[unlikely]]
      return false;
    handedOut_.store(next, std::memory_order_relaxed);
    return true;
  }

  // Hands out the next piece, keeping the unread bytes (fewer than
  // kMaxTokenLength) right in front of it, and moves pos with them. The
  // answer is the plain read's: count is the piece's size; 0 is the end of
  // input (a broken pipe too), and then a byte 26 is handed out after the
  // unread bytes. On an error nothing is handed out, and the next fill asks
  // the system again.
  ReadOutcome Fill();

  // Gives back what was read ahead and not handed out; the bytes in hand
  // are dropped. Reading may go on after it. Safe in a signal handler that
  // interrupts a fill: see the members it reads.
  void GiveBack();

  // The reader's place, stepped by the reader alone; a fill lowers it,
  // when it moves the unread bytes into the carry.
  std::int32_t pos = 0;

 private:
  bool ReadsAhead();
  ReadOutcome ReadPlainly();
  ReadOutcome FillFromFile();
  ReadOutcome FillFromPipe();
  ReadOutcome HandOut();
  void KeepUnread();
  void HoldNothing();
  void TakeHandedOut();
  void MarkEndOfInput();
  // The one way to set where the bytes in hand end: the 0 after them first.
  void SetInHand(std::int32_t end) {
    data_[end] = 0;
    inHand_ = end;
  }

  alignas(64) unsigned char data_[kInputStorage] = {};
  // handedOut and inHand are read by the handler that gives the input back
  // when the process is ended, at any moment: lock-free atomics, each
  // changed by one store, a state that is whole before and after it.
  std::atomic<std::int32_t> handedOut_{0};
  std::atomic<std::int32_t> inHand_{0};
  // Pieces up to here may be handed out with no system call.
  std::int32_t advanceTo_ = 0;
  bool open_ = false;

  ReadAheadSystem* system_ = nullptr;
  Handle handle_ = 0;
  std::int32_t blockSize_ = 0;
  // Read by GiveBack, so by the ending handler: each changes by one store,
  // or while endings are held. All 0 until the stream opens (the kind then
  // is one not read ahead), so that the stream can lie in zeroed storage.
  std::atomic<HandleKind> kind_{};  // Unknown from the opening until the first fill asks
  // From now on every fill is a plain read: the kind is not read ahead, or
  // reading ahead was given up (another reader, a failed block read, copies
  // refused, the end of input). A word, not a bool: a one-byte atomic is
  // not lock-free everywhere (riscv64), and the ending handler reads it.
  std::atomic<std::int32_t> plain_{0};
  std::atomic<std::int32_t> takenTo_{0};  // pipe: data[takenTo_, handedOut) is still in the pipe
  std::atomic<std::int64_t> fileAt_{0};   // file: the position after the last block read, once known; else -1
};
static_assert(std::atomic<HandleKind>::is_always_lock_free && std::atomic<std::int32_t>::is_always_lock_free &&
              std::atomic<std::int64_t>::is_always_lock_free);

}  // namespace prumer
