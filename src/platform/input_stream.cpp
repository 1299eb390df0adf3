#include "platform/input_stream.h"

#include <algorithm>

namespace prumer {

void InputStream::Open(ReadAheadSystem& system, Handle handle) {
  // Nothing to give back while the members change.
  plain_ = 1;
  system_ = &system;
  handle_ = handle;
  blockSize_ = std::clamp(system.BlockSize(), kInputPiece, kInputBlock);
  fileAt_ = -1;
  pos = kInputCarry;
  HoldNothing();
  open_ = true;
  kind_ = HandleKind::Unknown;
  plain_ = 0;
}

void InputStream::Close() {
  plain_ = 1;
  open_ = false;
  pos = kInputCarry;
  HoldNothing();
}

}  // namespace prumer
