// Standard input's fill and its giving back, read ahead (read_ahead.h).
#include <algorithm>
#include <cstring>

#include "platform/input_stream.h"

namespace prumer {

namespace {

bool ReadsAheadKind(HandleKind kind) { return kind == HandleKind::File || kind == HandleKind::Pipe; }

}  // namespace

bool InputStream::ReadsAhead() {
  if (plain_) return false;
  if (kind_ == HandleKind::Unknown) {
    HandleKind kind = system_->OpenReadAhead(handle_);
    if (!ReadsAheadKind(kind)) plain_ = 1;
    kind_ = kind;
  }
  return !plain_;
}

ReadOutcome InputStream::Fill() {
  // Usually the next piece is in hand: no call.
  if (HandOutThrough(HandedOut())) return {kInputPiece, 0, false};
  ReadOutcome r = !ReadsAhead() ? ReadPlainly() : kind_ == HandleKind::File ? FillFromFile() : FillFromPipe();
  if (r.error != 0 && !r.brokenPipe) return r;
  if (r.error == 0 && r.count > 0) return r;
  MarkEndOfInput();
  return {0, 0, false};
}

// The end of input: a byte 26 after the unread bytes, handed out, in the
// stream's own storage, where every later read finds it without a call.
void InputStream::MarkEndOfInput() {
  std::int32_t at = HandedOut();
  data_[at] = kEndOfInputByte;
  SetInHand(at + 1);
  handedOut_ = at + 1;
  advanceTo_ = at + 1;
}

// The unread bytes, handed out already, move into the carry in front of
// the block: below it only, so the bytes in hand, and a pipe's handed-out
// bytes that taking them compares with its front, stay where they are.
void InputStream::KeepUnread() {
  std::int32_t unread = handedOut_ - pos;
  if (unread > 0) std::memmove(data_ + kInputCarry - unread, data_ + pos, static_cast<std::size_t>(unread));
  pos = kInputCarry - unread;
}

// Nothing handed out and nothing in hand: the unread bytes in the carry.
void InputStream::HoldNothing() {
  handedOut_ = kInputCarry;
  SetInHand(kInputCarry);
  advanceTo_ = kInputCarry;
  takenTo_ = kInputCarry;
}

// One piece of the bytes in hand; none is the end of input.
ReadOutcome InputStream::HandOut() {
  std::int32_t from = handedOut_;
  std::int32_t n = std::min(kInputPiece, inHand_ - from);
  if (n == 0) {
    plain_ = 1;  // nothing is held any more, nor read ahead
    return {0, 0, false};
  }
  handedOut_ = from + n;
  return {n, 0, false};
}

ReadOutcome InputStream::ReadPlainly() {
  KeepUnread();
  // A pipe read this once plainly: the bytes it returns are taken by the
  // read itself, so what is taken moves with them, and first.
  HoldNothing();
  ReadOutcome r = system_->Read(handle_, data_ + kInputCarry, kInputPiece);
  std::int32_t end = kInputCarry + (r.error == 0 ? r.count : 0);
  takenTo_ = end;
  SetInHand(end);
  handedOut_ = end;
  advanceTo_ = end;
  return r;
}

ReadOutcome InputStream::FillFromFile() {
  // A regular file's read does not wait for a writer, so the block and the
  // file's position change together, out of the way of a signal that gives
  // the input back.
  system_->HoldEndings();
  // Fewer bytes in hand than a piece: a plain read now might find more, so
  // they go to the front and the file goes on after them.
  std::int32_t held = inHand_ - handedOut_;
  KeepUnread();
  std::memmove(data_ + kInputCarry, data_ + handedOut_, static_cast<std::size_t>(held));
  handedOut_ = kInputCarry;
  SetInHand(kInputCarry + held);
  // A position that is not where the last block left it shows another
  // reader of the same open file: plain reads from where it stands.
  std::int64_t at = system_->Offset(handle_);
  if (at < 0 || (fileAt_ >= 0 && at != fileAt_)) {
    SetInHand(kInputCarry);
    plain_ = 1;
    system_->ReleaseEndings();
    return ReadPlainly();
  }
  ReadOutcome r = system_->Read(handle_, data_ + kInputCarry + held, blockSize_ - held);
  if (r.error == 0) {
    std::int32_t end = kInputCarry + held + r.count;
    SetInHand(end);
    advanceTo_ = end;
    fileAt_ = at + r.count;
    ReadOutcome piece = HandOut();
    system_->ReleaseEndings();
    return piece;
  }
  // A large read can fail where one of a piece would not, or would deliver
  // some bytes first: from here on plain reads, from the end of what was
  // handed out.
  if (held > 0) system_->SeekBack(handle_, held);
  SetInHand(kInputCarry);
  plain_ = 1;
  system_->ReleaseEndings();
  return ReadPlainly();
}

// What was handed out leaves the pipe; what was copied and not handed out
// is still at its front then.
void InputStream::TakeHandedOut() {
  std::int32_t from = takenTo_;
  std::int32_t count = handedOut_ - from;
  if (count <= 0) return;
  std::int32_t taken = system_->Consume(handle_, data_ + from, count);
  takenTo_ = from + count;
  // Another reader: the copy no longer tells what the pipe holds.
  if (taken != count) plain_ = 1;
}

ReadOutcome InputStream::FillFromPipe() {
  if (inHand_ - handedOut_ >= kInputPiece) {
    // A step: the copy holds the next piece, and what was handed out
    // leaves the pipe, so that its writer can go on.
    system_->HoldEndings();
    TakeHandedOut();
    system_->ReleaseEndings();
    if (!plain_) {
      advanceTo_ = std::min(inHand_.load(), takenTo_ + kPipeStep);
      return HandOut();
    }
    return ReadPlainly();
  }
  system_->HoldEndings();
  TakeHandedOut();
  KeepUnread();
  HoldNothing();
  system_->ReleaseEndings();
  if (plain_) return ReadPlainly();
  // The copy may wait for the writer; nothing is owed to the pipe meanwhile.
  ReadAheadSystem::Peek peek = system_->PeekPipe(handle_, data_ + kInputCarry, blockSize_);
  if (peek.status == ReadAheadSystem::Peek::Status::Copied) {
    std::int32_t end = kInputCarry + peek.count;
    SetInHand(end);
    advanceTo_ = std::min(end, kInputCarry + kPipeStep);
    return HandOut();
  }
  if (peek.status == ReadAheadSystem::Peek::Status::Refused) plain_ = 1;
  return ReadPlainly();
}

void InputStream::GiveBack() {
  // Nothing read ahead.
  if (plain_ || !ReadsAheadKind(kind_)) return;
  system_->HoldEndings();
  std::int32_t handedOut = handedOut_;
  if (kind_ == HandleKind::File) {
    // Where another reader has moved the position, it stays.
    std::int32_t held = inHand_ - handedOut;
    if (held > 0 && system_->Offset(handle_) == fileAt_) {
      system_->SeekBack(handle_, held);
      fileAt_ = fileAt_ - held;
    }
  } else {
    TakeHandedOut();  // the rest of the copy is at the front of the pipe again
  }
  SetInHand(handedOut);
  advanceTo_ = handedOut;
  system_->ReleaseEndings();
}

}  // namespace prumer
