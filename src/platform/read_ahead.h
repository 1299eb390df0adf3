// Standard input read in large blocks where that can be made invisible: each
// request is answered with exactly what a plain read of its size would have
// returned at that moment, and at the end the input is left where such
// reads would have left it, for whoever reads it next. The answer is
// copied out (Read), or lent where it lies in the block (ReadInPlace,
// HandOutInHand): the requests, and so the system calls, are the same.
//
// Where it still differs from plain reads:
// - a file whose bytes are rewritten or cut while it is read: bytes read
//   ahead are handed out as they were when read (a file that only grows is
//   followed exactly);
// - a process killed by SIGKILL, or by a signal of another process that
//   ends it without running any handler, gives nothing back: a file is left
//   up to one block further on, a pipe holds what was handed out since the
//   last copy (the POSIX build gives the input back on every other ending
//   signal; the Windows build on none);
// - a pipe whose writer alone is in packet mode: a copy that is one packet
//   and then a packet of one byte does not show the packets, and is handed
//   out as from a plain pipe (every other copy shows them, and plain reads
//   take over);
// - another reader of the same pipe, or of the same open file, at the same
//   time: until the read-ahead notices it, at its next refill or at the
//   end, bytes it has read ahead may reach both readers, and others
//   neither. From then on it reads plainly, and it never waits at the end
//   for bytes the other reader took.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace prumer {

constexpr std::int32_t kReadAheadBlock = 65536;
// Bytes a reader in place may keep in front of each new answer.
constexpr std::int32_t kReadAheadKept = 64;

// The system calls the read-ahead makes on its handle.
class ReadAheadSystem {
 public:
  struct Peek {
    enum class Status { Copied, NotNow, Refused };
    Status status;
    std::int32_t count;  // Copied: the bytes copied; 0 when the pipe is empty and its writer gone
  };

  // The handle's kind as reading ahead sees it: File only for a regular
  // file whose position can be set back, Pipe only for a pipe whose content
  // can be copied without taking it out. Any other kind is read plainly.
  virtual HandleKind KindOf(Handle handle) = 0;
  // A plain read; what it returns is gone from the input.
  virtual ReadOutcome Read(Handle handle, void* buffer, std::int32_t size) = 0;
  // Pipe: copies up to size bytes from the front of the pipe and leaves them
  // there, waiting while it is empty and has a writer. A copy may stop
  // short, but not below one request's worth while the pipe holds that.
  // NotNow: this time a plain read must answer; Refused: every time from now on.
  virtual Peek PeekPipe(Handle handle, void* buffer, std::int32_t size) = 0;
  // File: moves the position back by count bytes.
  virtual void SeekBack(Handle handle, std::int32_t count) = 0;
  // File: the position; -1 when it cannot be told.
  virtual std::int64_t Offset(Handle handle) = 0;
  // Pipe: takes the count bytes handed out from its front, without waiting
  // and without losing any byte behind them. When the front holds other
  // bytes (another reader took some) it may take none. handedOut is only
  // read: it may be lent still. How many it took: fewer than count shows
  // the other reader.
  virtual std::int32_t Consume(Handle handle, void* handedOut, std::int32_t count) = 0;
  // Between the two, a signal that would give back the input waits: what the
  // read-ahead gives back and the input's own position change together.
  // Never held across a call that may wait for the input's writer.
  virtual void HoldEndings() {}
  virtual void ReleaseEndings() {}

 protected:
  ~ReadAheadSystem() = default;
};

class ReadAhead {
 public:
  // A smaller block lets tests cross many block ends with little input.
  constexpr ReadAhead(ReadAheadSystem& system, Handle handle, std::int32_t blockSize = kReadAheadBlock)
      : system_(&system),
        handle_(handle),
        blockSize_(blockSize > 0 && blockSize < kReadAheadBlock ? blockSize : kReadAheadBlock) {}

  // Requests of at most the block size.
  ReadOutcome Read(void* buffer, std::int32_t size);

  // Reading in place: the answer is lent where it lies instead of copied.
  // The caller holds keptCount (at most kReadAheadKept) bytes at kept: the
  // last ones handed out to it, or bytes of its own. The request is made as
  // Read makes it, and its answer follows the kept bytes. Past the answer
  // the bytes in hand, not yet handed out, can be looked at: a 0 follows
  // them, and fifteen readable bytes after it. All of it stays until the
  // next request or GiveBackUnused. A request that only a plain read can
  // answer is answered in own instead (room for keptCount + size bytes),
  // after the kept bytes copied there.
  struct InPlace {
    ReadOutcome outcome;  // as Read's
    bool lent;            // false: in own
    bool fromNowOn;       // not lent: nor any later request
    unsigned char* kept;  // where the kept bytes are now, the answer after them
  };
  InPlace ReadInPlace(const unsigned char* kept, std::int32_t keptCount, std::int32_t size, unsigned char* own);
  // A request answered in place from the bytes in hand without moving them,
  // as ReadInPlace would answer it: false, and nothing made, when fewer
  // than size are in hand.
  bool HandOutInHand(std::int32_t size) {
    if (end_ - pos_ < size || size > blockSize_) return false;
    HandOut(size);
    return true;
  }
  // The lent bytes: the end of what is handed out, and of what is in hand.
  unsigned char* Lent() { return storage_; }
  std::int32_t HandedOutEnd() const { return pos_; }
  std::int32_t InHandEnd() const { return end_; }

  // Gives back what was read ahead and not handed out. Reading may go on
  // after it. Safe in a signal handler that interrupts Read: the state it
  // reads changes by single stores, or while endings are held.
  void GiveBackUnused();

 private:
  static constexpr std::int32_t kBlockStart = kReadAheadKept;

  // The next n bytes in hand are handed out. One store each: a signal that
  // gives the input back finds the request not made, or made.
  void HandOut(std::int32_t n) {
    pos_ += n;
    if (kind_ == HandleKind::Pipe) unconsumed_ += n;
  }

  bool ReadsAhead();
  InPlace ReadPlainly(const unsigned char* kept, std::int32_t keptCount, std::int32_t size, unsigned char* own);
  bool Refill(const unsigned char* kept, std::int32_t keptCount);
  void ConsumeHandedOut();

  ReadAheadSystem* system_;
  Handle handle_;
  std::int32_t blockSize_;
  HandleKind kind_ = HandleKind::Unknown;  // until the first read asks
  // From now on every request is a plain read: the kind is not read ahead,
  // or reading ahead was given up (another reader, a failed block read,
  // copies refused).
  bool readsPlainly_ = false;
  // storage_[pos_, end_) is read ahead and not yet handed out. A block
  // starts at kBlockStart, with room for kept bytes in front of it.
  std::int32_t pos_ = kBlockStart;
  std::int32_t end_ = kBlockStart;
  std::int32_t unconsumed_ = 0;  // pipe: handed out, still in the pipe
  std::int64_t fileAt_ = -1;     // file: the position after the last read of a block, once known
  unsigned char storage_[kBlockStart + kReadAheadBlock + 16]{};
};

}  // namespace prumer
