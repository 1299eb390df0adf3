/*
 * Plays a scripted file or pipe to the read-ahead and checks what comes out against plain reads. A
 * request number serves as the clock: it decides how much content is reachable, and a read of an
 * empty pipe moves it on instead of blocking. The public system calls bracket their work with
 * moments at which a scripted signal may strike. The comparison drives two inputs from one script,
 * one through the read-ahead and one directly, and records answers, positions and call counts of
 * both.
 */
#include "support/scripted_input.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace prumer::testing {

ScriptedInput::ScriptedInput(const InputScript& script) : script_(script), position_(script.startOffset) {}

void ScriptedInput::AdvanceTo(int time) {
  if (script_.otherReaderAt >= 0 && time_ < script_.otherReaderAt && time >= script_.otherReaderAt) {
    // Taken once, as the clock crosses the set request. The inner min keeps the unsigned
    // subtraction from wrapping when the position is already past what is reachable.
    position_ += std::min(script_.otherReaderTakes, Reachable(time) - std::min(position_, Reachable(time)));
  }
  // The clock may already be ahead of the request number, because a waiting read advances it; it
  // must not run back.
  time_ = std::max(time_, time);
}

std::size_t ScriptedInput::Reachable(int time) const {
  if (script_.reachable.empty()) return script_.content.size();
  std::size_t i = std::min(static_cast<std::size_t>(time), script_.reachable.size() - 1);
  return std::min(script_.reachable[i], script_.content.size());
}

bool ScriptedInput::WriterGone(int time) const {
  // With three entries the writer is gone from time 2, the last one; with none it is gone from the
  // start, so a wait for bytes cannot loop for ever.
  return static_cast<std::size_t>(time) + 1 >= script_.reachable.size();
}

std::size_t ScriptedInput::WaitForBytes() {
  while (Reachable(time_) == position_ && !WriterGone(time_)) ++time_;
  // A writer that goes leaves what it has written and no more.
  return Reachable(time_) - position_;
}

void ScriptedInput::Moment() {
  if (handling_) return;
  // Compares the number before counting, so moments start at 0.
  if (moments++ != signalAt) return;
  if (held_) {
    pending_ = true;
    return;
  }
  // Stays set from here on: the signal is handled once, and system calls made by the handler
  // neither count moments nor start it again.
  handling_ = true;
  onSignal();
}

void ScriptedInput::HoldEndings() {
  ++calls;
  if (!handling_ && held_) throw std::logic_error("endings held twice");
  held_ = true;
}

void ScriptedInput::ReleaseEndings() {
  ++calls;
  held_ = false;
  // A signal that came while endings were held runs now, after held_ is cleared, so the handler
  // can hold them itself.
  if (pending_ && !handling_) {
    pending_ = false;
    handling_ = true;
    onSignal();
  }
}

HandleKind ScriptedInput::OpenReadAhead(Handle) {
  Moment();
  HandleKind kind = DoOpenReadAhead();
  Moment();
  return kind;
}

ReadOutcome ScriptedInput::Read(Handle, void* buffer, std::int32_t size) {
  Moment();
  ReadOutcome r = DoRead(buffer, size);
  Moment();
  return r;
}

ReadAheadSystem::Peek ScriptedInput::PeekPipe(Handle, void* buffer, std::int32_t size) {
  Moment();
  Peek peek = DoPeekPipe(buffer, size);
  Moment();
  return peek;
}

std::int64_t ScriptedInput::Offset(Handle) {
  Moment();
  ++calls;
  Moment();
  return static_cast<std::int64_t>(position_);
}

std::int32_t ScriptedInput::Consume(Handle, const unsigned char* handedOut, std::int32_t count) {
  Moment();
  calls += 4;  // a look at the front and its read, the taking and its read
  // Only what the pipe holds now, and only when its front is what was
  // handed out; the writer is not waited for.
  std::size_t n = std::min(static_cast<std::size_t>(count), Reachable(time_) - position_);
  // Only the first 64 bytes are compared: asked for 100 with 80 in the pipe, it checks 64 and
  // takes 80, or takes none on a mismatch.
  std::size_t look = std::min<std::size_t>(n, 64);
  if (look == 0 || std::memcmp(handedOut, script_.content.data() + position_, look) != 0) n = 0;
  position_ += n;
  Moment();
  return static_cast<std::int32_t>(n);
}

HandleKind ScriptedInput::DoOpenReadAhead() {
  calls += 2;  // the kind, and the position or the pipe for copies
  if (script_.kind) return *script_.kind;
  if (!script_.steps.empty()) return HandleKind::Other;
  return script_.pipe ? HandleKind::Pipe : HandleKind::File;
}

ReadOutcome ScriptedInput::ReadStep(void* buffer, std::int32_t size) {
  if (step_ >= script_.steps.size()) return {0, 0, false};
  const InputStep& step = script_.steps[step_];
  if (step.error != 0 || step.brokenPipe) {
    ++step_;
    return {0, step.error, step.brokenPipe};
  }
  // A step of 10 bytes read 4 at a time answers 4, 4 and 2, and only then does the next step come
  // up.
  std::size_t n = std::min(step.bytes.size() - stepTaken_, static_cast<std::size_t>(size));
  std::memcpy(buffer, step.bytes.data() + stepTaken_, n);
  stepTaken_ += n;
  if (stepTaken_ == step.bytes.size()) {
    ++step_;
    stepTaken_ = 0;
  }
  position_ += n;
  return {static_cast<std::int32_t>(n), 0, false};
}

ReadOutcome ScriptedInput::DoRead(void* buffer, std::int32_t size) {
  ++calls;
  ++reads;
  if (!script_.steps.empty()) return ReadStep(buffer, size);
  std::size_t want;
  if (script_.pipe) {
    want = std::min(static_cast<std::size_t>(size), WaitForBytes());
  } else {
    std::size_t end = Reachable(time_);
    if (position_ >= end) return {0, 0, false};
    want = std::min(static_cast<std::size_t>(size), end - position_);
    // With errorAt 50, position 40 and 20 bytes wanted, a disk gives 10 and fails on the next
    // read, while a device fails at once and the position stays at 40.
    if (script_.bytesBeforeErrorDelivered) {
      if (position_ >= script_.errorAt) return {0, kEio, false};
      want = std::min(want, script_.errorAt - position_);
    } else if (position_ + want > script_.errorAt) {
      return {0, kEio, false};
    }
  }
  std::memcpy(buffer, script_.content.data() + position_, want);
  position_ += want;
  return {static_cast<std::int32_t>(want), 0, false};
}

ReadAheadSystem::Peek ScriptedInput::DoPeekPipe(void* buffer, std::int32_t size) {
  int number = peeks_++;
  ++calls;
  if (script_.peekRefusedFrom >= 0 && number >= script_.peekRefusedFrom) return {Peek::Status::Refused, 0};
  if (script_.peekNotNow.count(number) != 0) return {Peek::Status::NotNow, 0};
  std::size_t holds = WaitForBytes();
  std::size_t n = std::min({static_cast<std::size_t>(size), static_cast<std::size_t>(script_.peekCapacity), holds});
  // A short copy is accepted only if it is all the pipe holds. The position does not move here;
  // the bytes leave the pipe in Consume.
  if (n < static_cast<std::size_t>(kInputPiece) && holds > n) return {Peek::Status::NotNow, 0};
  if (n > 0) calls += n > static_cast<std::size_t>(kInputPiece) ? 2 : 1;  // reading the copy, in two parts
  std::memcpy(buffer, script_.content.data() + position_, n);
  return {Peek::Status::Copied, static_cast<std::int32_t>(n)};
}

void ScriptedInput::SeekBack(Handle, std::int32_t count) {
  Moment();
  ++calls;
  position_ -= static_cast<std::size_t>(count);
  Moment();
}

PieceReader::PieceReader(ReadAheadSystem& system, Handle handle) { stream_.Open(system, handle); }

Answer PieceReader::Request() {
  // Keeps 0, 7, 14 and so on up to 63, then 6, but no more than the last answer left available.
  std::int32_t keep = std::min({static_cast<std::int32_t>(requests_++ * 7 % 64), held_, kMaxTokenLength - 1});
  stream_.pos = stream_.HandedOut() - keep;
  const unsigned char* data = stream_.Data();
  // Copied before Fill, which may move the kept bytes within the buffer.
  std::string kept(reinterpret_cast<const char*>(data + stream_.pos), static_cast<std::size_t>(keep));
  ReadOutcome r = stream_.Fill();
  std::int32_t count = r.error == 0 ? r.count : 0;
  bool ended = r.error == 0 && r.count == 0;
  std::int32_t end = stream_.HandedOut();
  // At the end of input the marker byte counts as handed out too, so ended takes off one more:
  // with 7 kept, end is then pos + 8.
  if (end - count - ended - keep != stream_.pos ||
      std::string(reinterpret_cast<const char*>(data + stream_.pos), static_cast<std::size_t>(keep)) != kept) {
    keptIntact = false;
  }
  if (ended && data[end - 1] != kEndOfInputByte) endMarked = false;
  if (data[stream_.InHand()] != 0 || stream_.InHand() < end) endMarked = false;
  held_ = keep + count;
  return {r.count, r.error,
          std::string(reinterpret_cast<const char*>(data + end - count), static_cast<std::size_t>(count))};
}

Comparison CompareWithPlainReads(const InputScript& script, std::size_t requests) {
  ScriptedInput ahead(script);
  ScriptedInput plain(script);
  PieceReader reader(ahead, 0);
  Comparison c;
  std::vector<unsigned char> buffer(kInputPiece);
  for (std::size_t i = 0; i < requests; ++i) {
    ahead.AdvanceTo(static_cast<int>(i));
    plain.AdvanceTo(static_cast<int>(i));
    c.readAhead.push_back(reader.Request());
    ReadOutcome r = plain.Read(0, buffer.data(), kInputPiece);
    std::int32_t count = r.error == 0 ? r.count : 0;
    c.plain.push_back(
        {r.count, r.error, std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(count))});
    // An error does not stop the loop, so later requests show whether both ways recover alike.
    if (r.count == 0 && r.error == 0) break;  // the end of input is for good
  }
  // Must come before the position and the calls are read: it returns the unused bytes, and its own
  // system calls belong to the cost.
  reader.readAhead().GiveBack();
  c.readAheadPosition = ahead.Position();
  c.plainPosition = plain.Position();
  c.readAheadCalls = ahead.calls;
  c.plainCalls = plain.calls;
  c.keptIntact = reader.keptIntact;
  c.endMarked = reader.endMarked;
  return c;
}

}  // namespace prumer::testing
