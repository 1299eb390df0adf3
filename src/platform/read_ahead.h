// Standard input read in large blocks where that can be made invisible:
// the reader is handed pieces of 128 bytes, each just what a plain read of
// 128 bytes would have returned at that moment, and at every ending the
// input is left where such reads would have left it, for whoever reads it
// next. The pieces lie where they were read, in the reader's storage.
//
// By the input's kind:
// - a regular file: one read of a block; the end sets the file back;
// - a pipe: a copy of what it holds, left in the pipe; what was handed out
//   is taken from it every 32 KiB and at the end, after a look at its front;
// - anything else (a terminal, a packet pipe, a pipe that refuses copies,
//   an input another reader has been seen at): one plain read of 128 bytes.
//
// Where it still differs from plain reads, all of it: the manual page,
// doc/prumer.1, under NOTES.
#pragma once

#include <cstdint>

#include "platform/input_layout.h"
#include "platform/platform.h"

namespace prumer {

// A pipe's handed-out bytes are taken in steps of this size: often enough
// that its writer never waits for a whole block, seldom enough not to wake
// it for every page.
constexpr std::int32_t kPipeStep = 32768;

// The system calls the read-ahead makes on its handle.
class ReadAheadSystem {
 public:
  struct Peek {
    enum class Status { Copied, NotNow, Refused };
    Status status;
    std::int32_t count;  // Copied: the bytes copied; 0 when the pipe is empty and its writer gone
  };

  // The handle's kind as reading ahead sees it, and what reading it ahead
  // needs made ready (a private pipe, /dev/null, the ending signals'
  // handlers): File only for a regular file whose position can be set
  // back, Pipe only for a pipe whose content can be copied without taking
  // it out. Any other kind is read plainly. Asked once, at the first fill.
  virtual HandleKind OpenReadAhead(Handle handle) = 0;
  // A plain read; what it returns is gone from the input.
  virtual ReadOutcome Read(Handle handle, void* buffer, std::int32_t size) = 0;
  // Pipe: copies up to size bytes from the front of the pipe and leaves them
  // there, waiting while it is empty and has a writer. A copy shorter than
  // one piece while the pipe holds more is not made: NotNow.
  // NotNow: this time a plain read must answer; Refused: every time from now on.
  virtual Peek PeekPipe(Handle handle, void* buffer, std::int32_t size) = 0;
  // File: moves the position back by count bytes.
  virtual void SeekBack(Handle handle, std::int32_t count) = 0;
  // File: the position; -1 when it cannot be told.
  virtual std::int64_t Offset(Handle handle) = 0;
  // Pipe: takes the count bytes handed out from its front, without waiting
  // and without losing any byte behind them. When the front holds other
  // bytes (another reader took some) it may take none. handedOut is only
  // read. How many it took: fewer than count shows the other reader.
  virtual std::int32_t Consume(Handle handle, const unsigned char* handedOut, std::int32_t count) = 0;
  // Between the two, a signal that would give back the input waits: what the
  // read-ahead gives back and the input's own position change together.
  // Never held across a call that may wait for the input's writer.
  virtual void HoldEndings() {}
  virtual void ReleaseEndings() {}
  // The block size; tests take smaller ones to cross many block ends.
  virtual std::int32_t BlockSize() { return kInputBlock; }

 protected:
  ~ReadAheadSystem() = default;
};

}  // namespace prumer
