#include "platform/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace prumer {

namespace {

bool ReadsAheadKind(HandleKind kind) { return kind == HandleKind::File || kind == HandleKind::Pipe; }

}  // namespace

ReadAhead::ReadAhead(ReadAheadSystem& system, Handle handle, InputCursor& cursor)
    : system_(&system), handle_(handle), c_(&cursor), blockSize_(std::clamp(system.BlockSize(), kInputPiece, kInputBlock)) {}

bool ReadAhead::ReadsAhead() {
  if (plain_) return false;
  if (kind_ == HandleKind::Unknown) {
    HandleKind kind = system_->OpenReadAhead(handle_);
    if (!ReadsAheadKind(kind)) plain_ = 1;
    kind_ = kind;
  }
  return !plain_;
}

ReadOutcome ReadAhead::Fill() {
  if (!ReadsAhead()) return ReadPlainly();
  if (AdvanceCursor(*c_)) return {kInputPiece, 0, false};
  return kind_ == HandleKind::File ? FillFromFile() : FillFromPipe();
}

// The unread bytes, handed out already, move into the carry in front of
// the block: below it only, so the bytes in hand, and a pipe's handed-out
// bytes that taking them compares with its front, stay where they are.
void ReadAhead::KeepUnread() {
  std::int32_t unread = c_->handedOut - c_->pos;
  if (unread > 0) std::memmove(c_->data + kInputCarry - unread, c_->data + c_->pos, static_cast<std::size_t>(unread));
  c_->pos = kInputCarry - unread;
}

// One piece of the bytes in hand; none is the end of input.
ReadOutcome ReadAhead::HandOut() {
  std::int32_t from = c_->handedOut;
  std::int32_t n = std::min(kInputPiece, c_->inHand - from);
  if (n == 0) {
    plain_ = 1;  // nothing is held any more, nor read ahead
    return {0, 0, false};
  }
  c_->handedOut = from + n;
  return {n, 0, false};
}

ReadOutcome ReadAhead::ReadPlainly() {
  KeepUnread();
  // A pipe read this once plainly: the bytes it returns are taken by the
  // read itself, so what is taken moves with them, and first.
  c_->handedOut = kInputCarry;
  c_->inHand = kInputCarry;
  c_->advanceTo = kInputCarry;
  takenTo_ = kInputCarry;
  ReadOutcome r = system_->Read(handle_, c_->data + kInputCarry, kInputPiece);
  std::int32_t end = kInputCarry + (r.error == 0 ? r.count : 0);
  c_->data[end] = 0;
  takenTo_ = end;
  c_->inHand = end;
  c_->handedOut = end;
  c_->advanceTo = end;
  return r;
}

ReadOutcome ReadAhead::FillFromFile() {
  // A regular file's read does not wait for a writer, so the block and the
  // file's position change together, out of the way of a signal that gives
  // the input back.
  system_->HoldEndings();
  // Fewer bytes in hand than a piece: a plain read now might find more, so
  // they go to the front and the file goes on after them.
  std::int32_t held = c_->inHand - c_->handedOut;
  KeepUnread();
  std::memmove(c_->data + kInputCarry, c_->data + c_->handedOut, static_cast<std::size_t>(held));
  c_->handedOut = kInputCarry;
  c_->inHand = kInputCarry + held;
  // A position that is not where the last block left it shows another
  // reader of the same open file: plain reads from where it stands.
  std::int64_t at = system_->Offset(handle_);
  if (at < 0 || (fileAt_ >= 0 && at != fileAt_)) {
    c_->inHand = kInputCarry;
    plain_ = 1;
    system_->ReleaseEndings();
    return ReadPlainly();
  }
  ReadOutcome r = system_->Read(handle_, c_->data + kInputCarry + held, blockSize_ - held);
  if (r.error == 0) {
    std::int32_t end = kInputCarry + held + r.count;
    c_->data[end] = 0;
    c_->inHand = end;
    c_->advanceTo = end;
    fileAt_ = at + r.count;
    ReadOutcome piece = HandOut();
    system_->ReleaseEndings();
    return piece;
  }
  // A large read can fail where one of a piece would not, or would deliver
  // some bytes first: from here on plain reads, from the end of what was
  // handed out.
  if (held > 0) system_->SeekBack(handle_, held);
  c_->inHand = kInputCarry;
  plain_ = 1;
  system_->ReleaseEndings();
  return ReadPlainly();
}

// What was handed out leaves the pipe; what was copied and not handed out
// is still at its front then.
void ReadAhead::TakeHandedOut() {
  std::int32_t from = takenTo_;
  std::int32_t count = c_->handedOut - from;
  if (count <= 0) return;
  std::int32_t taken = system_->Consume(handle_, c_->data + from, count);
  takenTo_ = from + count;
  // Another reader: the copy no longer tells what the pipe holds.
  if (taken != count) plain_ = 1;
}

ReadOutcome ReadAhead::FillFromPipe() {
  if (c_->inHand - c_->handedOut >= kInputPiece) {
    // A step: the copy holds the next piece, and what was handed out
    // leaves the pipe, so that its writer can go on.
    system_->HoldEndings();
    TakeHandedOut();
    system_->ReleaseEndings();
    if (!plain_) {
      c_->advanceTo = std::min(c_->inHand.load(), takenTo_ + kPipeStep);
      return HandOut();
    }
    return ReadPlainly();
  }
  system_->HoldEndings();
  TakeHandedOut();
  KeepUnread();
  c_->handedOut = kInputCarry;
  c_->inHand = kInputCarry;
  c_->advanceTo = kInputCarry;
  takenTo_ = kInputCarry;
  system_->ReleaseEndings();
  if (plain_) return ReadPlainly();
  // The copy may wait for the writer; nothing is owed to the pipe meanwhile.
  ReadAheadSystem::Peek peek = system_->PeekPipe(handle_, c_->data + kInputCarry, blockSize_);
  if (peek.status == ReadAheadSystem::Peek::Status::Copied) {
    std::int32_t end = kInputCarry + peek.count;
    c_->data[end] = 0;
    c_->inHand = end;
    c_->advanceTo = std::min(end, kInputCarry + kPipeStep);
    return HandOut();
  }
  if (peek.status == ReadAheadSystem::Peek::Status::Refused) plain_ = 1;
  return ReadPlainly();
}

void ReadAhead::GiveBack() {
  // Nothing read ahead.
  if (plain_ || !ReadsAheadKind(kind_)) return;
  system_->HoldEndings();
  std::int32_t handedOut = c_->handedOut;
  if (kind_ == HandleKind::File) {
    // Where another reader has moved the position, it stays.
    std::int32_t held = c_->inHand - handedOut;
    if (held > 0 && system_->Offset(handle_) == fileAt_) {
      system_->SeekBack(handle_, held);
      fileAt_ = fileAt_ - held;
    }
  } else {
    TakeHandedOut();  // the rest of the copy is at the front of the pipe again
  }
  c_->inHand = handedOut;
  c_->advanceTo = handedOut;
  c_->data[handedOut] = 0;
  system_->ReleaseEndings();
}

}  // namespace prumer
