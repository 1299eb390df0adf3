// The Win32 calls under standard input's read-ahead.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/read_ahead.h"

namespace prumer {

// A disk file is read in blocks and its file pointer set back at the end; a
// byte pipe is looked into with PeekNamedPipe, which leaves its content in
// place; a message pipe is read plainly.
// Once the input is read ahead, the console's control events give it back
// (control_events.h).
class Win32ReadAheadSystem final : public ReadAheadSystem {
 public:
  HandleKind OpenReadAhead(Handle handle) override;
  ReadOutcome Read(Handle handle, void* buffer, std::int32_t size) override;
  Peek PeekPipe(Handle handle, void* buffer, std::int32_t size) override;
  void SeekBack(Handle handle, std::int32_t count) override;
  std::int64_t Offset(Handle handle) override;
  std::int32_t Consume(Handle handle, const unsigned char* handedOut, std::int32_t count) override;
  void HoldEndings() override;
  void ReleaseEndings() override;

 private:
  // What a pipe gives up is read into here: the handed-out bytes
  // themselves are still in the reader's hands.
  unsigned char sink_[kInputBlock] = {};
};

}  // namespace prumer
