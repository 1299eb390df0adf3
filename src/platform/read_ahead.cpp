#include "platform/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace prumer {

namespace {

bool ReadsAheadKind(HandleKind kind) { return kind == HandleKind::File || kind == HandleKind::Pipe; }

}  // namespace

bool ReadAhead::ReadsAhead() {
  if (readsPlainly_) return false;
  if (kind_ == HandleKind::Unknown) {
    kind_ = system_->KindOf(handle_);
    if (!ReadsAheadKind(kind_)) readsPlainly_ = true;
  }
  return !readsPlainly_;
}

ReadOutcome ReadAhead::Read(void* buffer, std::int32_t size) {
  if (!ReadsAhead()) return system_->Read(handle_, buffer, size);
  size = std::min(size, blockSize_);
  // Fewer bytes in hand than asked for: a plain read now might find more,
  // so the answer comes from what the input holds now.
  if (end_ - pos_ < size && !Refill(nullptr, 0)) return system_->Read(handle_, buffer, size);
  std::int32_t n = std::min(size, end_ - pos_);
  std::memcpy(buffer, storage_ + pos_, static_cast<std::size_t>(n));
  HandOut(n);
  return {n, 0, false};
}

// Kept bytes of the caller's own come only when it has read plainly, and
// then nothing is in hand: a request with bytes in hand keeps those last
// handed out, which lie where they are.
ReadAhead::InPlace ReadAhead::ReadInPlace(const unsigned char* kept, std::int32_t keptCount, std::int32_t size,
                                          unsigned char* own) {
  if (!ReadsAhead()) return ReadPlainly(kept, keptCount, size, own);
  size = std::min(size, blockSize_);
  unsigned char* keptAt = storage_ + pos_ - keptCount;
  if (end_ - pos_ < size) {
    bool refilled = Refill(kept, keptCount);
    keptAt = storage_ + kBlockStart - keptCount;
    if (!refilled) return ReadPlainly(keptAt, keptCount, size, own);
  }
  std::int32_t n = std::min(size, end_ - pos_);
  HandOut(n);
  return {{n, 0, false}, true, false, keptAt};
}

ReadAhead::InPlace ReadAhead::ReadPlainly(const unsigned char* kept, std::int32_t keptCount, std::int32_t size,
                                          unsigned char* own) {
  if (keptCount > 0) std::memmove(own, kept, static_cast<std::size_t>(keptCount));
  return {system_->Read(handle_, own + keptCount, size), false, readsPlainly_, own};
}

// True when the block holds the answer (none at all: the end of input);
// false when a plain read must give it. Either way the kept bytes end up
// right in front of the block. They go there first: into the room before
// the block only, so the bytes in hand, and a pipe's handed-out bytes that
// taking them compares with its front, stay where they are until then.
bool ReadAhead::Refill(const unsigned char* kept, std::int32_t keptCount) {
  if (keptCount > 0) std::memmove(storage_ + kBlockStart - keptCount, kept, static_cast<std::size_t>(keptCount));
  if (kind_ == HandleKind::File) {
    // A regular file's read does not wait for a writer, so the block and
    // the file's position change together, out of the way of a signal
    // that gives the input back.
    system_->HoldEndings();
    // The bytes in hand follow the kept ones; the file goes on after them.
    std::int32_t held = end_ - pos_;
    std::memmove(storage_ + kBlockStart, storage_ + pos_, static_cast<std::size_t>(held));
    pos_ = kBlockStart;
    end_ = kBlockStart + held;
    // A position that is not where the last block left it shows another
    // reader of the same open file: plain reads from where it stands.
    std::int64_t at = system_->Offset(handle_);
    if (at < 0 || (fileAt_ >= 0 && at != fileAt_)) {
      end_ = kBlockStart;
      readsPlainly_ = true;
      system_->ReleaseEndings();
      return false;
    }
    ReadOutcome r = system_->Read(handle_, storage_ + end_, blockSize_ - held);
    if (r.error == 0) {
      end_ += r.count;
      storage_[end_] = 0;
      fileAt_ = at + r.count;
      system_->ReleaseEndings();
      return true;
    }
    // A large read can fail where one of the asked size would not, or would
    // deliver some bytes first: from here on plain reads, from the end of
    // what was handed out.
    if (held > 0) system_->SeekBack(handle_, held);
    end_ = kBlockStart;
    readsPlainly_ = true;
    system_->ReleaseEndings();
    return false;
  }
  // What was copied and not handed out is still at the front of the pipe
  // once the handed-out bytes have left it.
  system_->HoldEndings();
  ConsumeHandedOut();
  pos_ = end_ = kBlockStart;
  system_->ReleaseEndings();
  if (readsPlainly_) return false;
  // The copy may wait for the writer; nothing is owed to the pipe meanwhile.
  ReadAheadSystem::Peek peek = system_->PeekPipe(handle_, storage_ + kBlockStart, blockSize_);
  if (peek.status == ReadAheadSystem::Peek::Status::Copied) {
    end_ = kBlockStart + peek.count;
    storage_[end_] = 0;
    return true;
  }
  if (peek.status == ReadAheadSystem::Peek::Status::Refused) readsPlainly_ = true;
  return false;
}

void ReadAhead::ConsumeHandedOut() {
  if (unconsumed_ == 0) return;
  // The handed-out bytes are at the start of the block, where the copy
  // began, and in the caller's hands already.
  std::int32_t handedOut = unconsumed_;
  std::int32_t taken = system_->Consume(handle_, storage_ + kBlockStart, handedOut);
  unconsumed_ = 0;
  // Another reader: the copy no longer tells what the pipe holds.
  if (taken != handedOut) readsPlainly_ = true;
}

void ReadAhead::GiveBackUnused() {
  // Nothing read ahead.
  if (readsPlainly_ || !ReadsAheadKind(kind_)) return;
  system_->HoldEndings();
  if (kind_ == HandleKind::File && end_ > pos_) {
    // Where another reader has moved the position, it stays.
    if (system_->Offset(handle_) == fileAt_) system_->SeekBack(handle_, end_ - pos_);
    pos_ = end_;
  } else if (kind_ == HandleKind::Pipe) {
    ConsumeHandedOut();
    pos_ = end_ = kBlockStart;  // the rest of the copy is at the front of the pipe again
  }
  system_->ReleaseEndings();
}

}  // namespace prumer
