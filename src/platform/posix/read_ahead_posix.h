// The POSIX system calls under standard input's read-ahead.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/read_ahead.h"

namespace prumer {

// A regular file is read in blocks and its position set back at the end; a
// pipe is copied with tee(2), which leaves its content in place, into a
// private pipe made when the read-ahead opens, and what was handed out is
// taken with splice(2) into /dev/null, or where that cannot be opened,
// through the same private pipe. Once the input is read ahead, the ending
// signals give it back (ending_signals.h).
class PosixReadAheadSystem final : public ReadAheadSystem {
 public:
  constexpr PosixReadAheadSystem() = default;
  // takeIntoDevNull false: handed-out pipe bytes go through the private
  // pipe into the sink, as where /dev/null cannot be opened.
  constexpr explicit PosixReadAheadSystem(bool takeIntoDevNull) : takeIntoDevNull_(takeIntoDevNull) {}
  PosixReadAheadSystem(const PosixReadAheadSystem&) = delete;
  PosixReadAheadSystem& operator=(const PosixReadAheadSystem&) = delete;
  ~PosixReadAheadSystem();

  HandleKind OpenReadAhead(Handle handle) override;
  ReadOutcome Read(Handle handle, void* buffer, std::int32_t size) override;
  Peek PeekPipe(Handle handle, void* buffer, std::int32_t size) override;
  void SeekBack(Handle handle, std::int32_t count) override;
  std::int64_t Offset(Handle handle) override;
  std::int32_t Consume(Handle handle, const unsigned char* handedOut, std::int32_t count) override;
  void HoldEndings() override;
  void ReleaseEndings() override;

 private:
  // Whether a copy of the pipe's first piece and one byte more reads as
  // one: not when a packet ends at the piece.
  bool PieceRunsOn(int fd);

  int copy_[2] = {-1, -1};
  bool takeIntoDevNull_ = true;
  int discard_ = -1;  // /dev/null, for the bytes taken from a pipe
  // Where they are read back to without /dev/null: the handed-out bytes
  // themselves are still in the reader's hands.
  static constexpr std::int32_t kSink = 16384;
  unsigned char sink_[kSink] = {};
};

}  // namespace prumer
