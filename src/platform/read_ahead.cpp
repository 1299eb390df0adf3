#include "platform/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace prumer {

ReadOutcome ReadAhead::Read(void* buffer, std::int32_t size) {
  if (readsPlainly_) return system_->Read(handle_, buffer, size);
  if (kind_ == HandleKind::Unknown) {
    kind_ = system_->KindOf(handle_);
    if (kind_ != HandleKind::File && kind_ != HandleKind::Pipe) {
      readsPlainly_ = true;
      return system_->Read(handle_, buffer, size);
    }
  }
  size = std::min(size, blockSize_);
  // Fewer bytes in hand than asked for: a plain read now might find more,
  // so the answer comes from what the input holds now.
  if (end_ - pos_ < size) {
    ReadOutcome direct;
    if (!Refill(buffer, size, direct)) return direct;
  }
  std::int32_t n = std::min(size, end_ - pos_);
  std::memcpy(buffer, block_ + pos_, static_cast<std::size_t>(n));
  // One store each: a signal that gives the input back finds this request
  // not made, or made.
  pos_ += n;
  if (kind_ == HandleKind::Pipe) unconsumed_ += n;
  return {n, 0, false};
}

// True when the block holds the answer (none at all: the end of input);
// false when a plain read has given it in direct.
bool ReadAhead::Refill(void* buffer, std::int32_t size, ReadOutcome& direct) {
  if (kind_ == HandleKind::File) {
    // A regular file's read does not wait for a writer, so the block and
    // the file's position change together, out of the way of a signal
    // that gives the input back.
    system_->HoldEndings();
    // A position that is not where the last block left it shows another
    // reader of the same open file: plain reads from where it stands.
    std::int64_t at = system_->Offset(handle_);
    if (at < 0 || (fileAt_ >= 0 && at != fileAt_)) {
      pos_ = end_ = 0;
      readsPlainly_ = true;
      system_->ReleaseEndings();
      direct = system_->Read(handle_, buffer, size);
      return false;
    }
    // The bytes in hand stay; the file goes on after them.
    std::int32_t held = end_ - pos_;
    std::memmove(block_, block_ + pos_, static_cast<std::size_t>(held));
    pos_ = 0;
    end_ = held;
    ReadOutcome r = system_->Read(handle_, block_ + held, blockSize_ - held);
    if (r.error == 0) {
      end_ += r.count;
      fileAt_ = at + r.count;
      system_->ReleaseEndings();
      return true;
    }
    // A large read can fail where one of the asked size would not, or would
    // deliver some bytes first: from here on plain reads, from the end of
    // what was handed out.
    if (held > 0) system_->SeekBack(handle_, held);
    pos_ = end_ = 0;
    readsPlainly_ = true;
    system_->ReleaseEndings();
  } else {
    // What was copied and not handed out is still at the front of the pipe
    // once the handed-out bytes have left it.
    system_->HoldEndings();
    ConsumeHandedOut();
    pos_ = end_ = 0;
    system_->ReleaseEndings();
    if (readsPlainly_) {
      direct = system_->Read(handle_, buffer, size);
      return false;
    }
    // The copy may wait for the writer; nothing is owed to the pipe meanwhile.
    ReadAheadSystem::Peek peek = system_->PeekPipe(handle_, block_, blockSize_);
    if (peek.status == ReadAheadSystem::Peek::Status::Copied) {
      end_ = peek.count;
      return true;
    }
    if (peek.status == ReadAheadSystem::Peek::Status::Refused) readsPlainly_ = true;
  }
  direct = system_->Read(handle_, buffer, size);
  return false;
}

void ReadAhead::ConsumeHandedOut() {
  if (unconsumed_ == 0) return;
  // The handed-out bytes are at the start of the block, where the copy
  // began, and in the caller's hands already.
  std::int32_t handedOut = unconsumed_;
  std::int32_t taken = system_->Consume(handle_, block_, handedOut);
  unconsumed_ = 0;
  // Another reader: the copy no longer tells what the pipe holds.
  if (taken != handedOut) readsPlainly_ = true;
}

void ReadAhead::GiveBackUnused() {
  // Nothing read ahead.
  if (readsPlainly_ || (kind_ != HandleKind::File && kind_ != HandleKind::Pipe)) return;
  system_->HoldEndings();
  if (kind_ == HandleKind::File && end_ > pos_) {
    // Where another reader has moved the position, it stays.
    if (system_->Offset(handle_) == fileAt_) system_->SeekBack(handle_, end_ - pos_);
    pos_ = end_;
  } else if (kind_ == HandleKind::Pipe) {
    ConsumeHandedOut();
    pos_ = end_ = 0;  // the rest of the copy is at the front of the pipe again
  }
  system_->ReleaseEndings();
}

}  // namespace prumer
