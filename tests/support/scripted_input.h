// A scripted standard input for the read-ahead: a regular file or a pipe
// whose state changes as requests go by, and the comparison of the
// read-ahead with plain reads of the same input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/input_stream.h"
#include "platform/read_ahead.h"

namespace prumer::testing {

constexpr std::int32_t kEio = 5;

// Bytes of every value, the same for the same seed: input for comparisons.
inline std::string PseudoRandomBytes(std::size_t n, std::uint32_t seed) {
  std::string s(n, '\0');
  for (char& c : s) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  return s;
}

// Sizes from first, growing by step, up to last and ending there: a file or
// a pipe's writer reaching further at each request (InputScript::reachable).
inline std::vector<std::size_t> Steps(std::size_t first, std::size_t step, std::size_t last) {
  std::vector<std::size_t> v;
  for (std::size_t n = first; n < last; n += step) v.push_back(n);
  v.push_back(last);
  return v;
}

// One plain read's answer, for an input of steps.
struct InputStep {
  std::string bytes;        // delivered by one read (at most the asked size; the rest stays)
  std::int32_t error = 0;   // a read that fails with this code instead
  bool brokenPipe = false;
};

struct InputScript {
  bool pipe = false;
  // What the kind is told as, when not the File or Pipe that pipe says.
  std::optional<HandleKind> kind;
  std::string content;
  // Before request t: a file's size, or what the pipe's writer has written
  // so far, is reachable[t] (the last entry holds on; none: the whole
  // content). A pipe's writer closes after its last entry.
  std::vector<std::size_t> reachable;
  std::size_t startOffset = 0;  // file: where it stands at the start
  // File: reads fail at this offset. A disk delivers the bytes before it
  // first; a device fails any read that reaches it.
  std::size_t errorAt = SIZE_MAX;
  bool bytesBeforeErrorDelivered = true;
  // Pipe: copies take at most this much; the copy calls numbered here (from
  // 0) are answered "not now", and those from peekRefusedFrom on refused.
  std::int32_t peekCapacity = kInputBlock;
  std::set<int> peekNotNow;
  int peekRefusedFrom = -1;
  // Another reader of the same pipe or open file takes this many bytes
  // before request otherReaderAt.
  int otherReaderAt = -1;
  std::size_t otherReaderTakes = 0;
  std::int32_t blockSize = kInputBlock;
  // When any: reads answer these in turn instead of the content, and the
  // kind, unless told, is Other (read plainly). Steps added later are
  // answered too.
  std::vector<InputStep> steps;
};

// Content read ahead as a file or a pipe, in blocks and copies of the
// sizes given, so that their ends fall anywhere in the text.
inline InputScript ReadAheadScript(std::string content, bool pipe, std::int32_t blockSize,
                                   std::int32_t peekCapacity = kInputBlock) {
  InputScript s;
  s.content = std::move(content);
  s.pipe = pipe;
  s.blockSize = blockSize;
  s.peekCapacity = peekCapacity;
  return s;
}

class ScriptedInput final : public ReadAheadSystem {
 public:
  explicit ScriptedInput(const InputScript& script);

  // Before each request: its number. A read that waits moves the time on.
  void AdvanceTo(int time);
  // The file's position, or the number of bytes taken from the pipe.
  std::size_t Position() const { return position_; }
  // System calls made: a copy of a pipe counts three (tee and the read of the
  // copy in two parts), taking from it four, holding or releasing endings one.
  // A copy shorter than a piece while the pipe holds more is not made, as
  // the contract of PeekPipe says.
  int calls = 0;
  int reads = 0;  // plain reads

  // A signal that gives back the input arrives at one moment: moment 2k is
  // just before system call k (from 0), 2k + 1 just after its effect, before
  // the read-ahead sees its result. While endings are held it waits, as a
  // blocked signal does. onSignal is its handler; moments counts them all.
  int signalAt = -1;
  std::function<void()> onSignal;
  int moments = 0;

  HandleKind OpenReadAhead(Handle handle) override;
  ReadOutcome Read(Handle handle, void* buffer, std::int32_t size) override;
  Peek PeekPipe(Handle handle, void* buffer, std::int32_t size) override;
  void SeekBack(Handle handle, std::int32_t count) override;
  std::int64_t Offset(Handle handle) override;
  std::int32_t Consume(Handle handle, const unsigned char* handedOut, std::int32_t count) override;
  void HoldEndings() override;
  void ReleaseEndings() override;
  std::int32_t BlockSize() override { return script_.blockSize; }

 private:
  void Moment();
  HandleKind DoOpenReadAhead();
  ReadOutcome DoRead(void* buffer, std::int32_t size);
  ReadOutcome ReadStep(void* buffer, std::int32_t size);
  Peek DoPeekPipe(void* buffer, std::int32_t size);

  std::size_t Reachable(int time) const;
  bool WriterGone(int time) const;
  // Pipe: waits while the pipe is empty and its writer still there; the bytes in it.
  std::size_t WaitForBytes();

  const InputScript& script_;
  int time_ = 0;
  std::size_t position_;
  std::size_t step_ = 0;       // the next step
  std::size_t stepTaken_ = 0;  // of its bytes, those delivered already
  int peeks_ = 0;
  bool held_ = false;
  bool pending_ = false;
  bool handling_ = false;
};

// One request through the read-ahead and as a plain read.
struct Answer {
  std::int32_t count;
  std::int32_t error;
  std::string bytes;
  bool operator==(const Answer&) const = default;
};

// A reader of pieces, as the program's reading is one, over an input
// stream of its own: it keeps up to 63 of the bytes handed out unread
// before each request, fewer or more by turns, and checks that they are
// still right in front of the answer, with the 0 after the bytes in hand,
// and at the end of input the byte 26 between.
class PieceReader {
 public:
  PieceReader(ReadAheadSystem& system, Handle handle);
  Answer Request();
  InputStream& readAhead() { return stream_; }
  bool keptIntact = true;
  bool endMarked = true;

 private:
  InputStream stream_;
  std::int32_t held_ = 0;  // bytes handed out that may be kept
  int requests_ = 0;
};

struct Comparison {
  std::vector<Answer> readAhead;
  std::vector<Answer> plain;
  std::size_t readAheadPosition;  // after the giving back at the end
  std::size_t plainPosition;
  int readAheadCalls;
  int plainCalls;
  bool keptIntact = true;
  bool endMarked = true;
};

// Makes this many requests (up to an end-of-input answer, as the stream
// does), gives back the unused input, and reports both ways.
Comparison CompareWithPlainReads(const InputScript& script, std::size_t requests);

}  // namespace prumer::testing
