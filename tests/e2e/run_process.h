// Runs a program as a child process with its standard handles arranged, bounded in time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace prumer::e2e {

// NonBlocking*: the handle is in O_NONBLOCK mode, as another program sharing
// it may leave it. A terminal gets its input as typed, Enter being CR.
// PacketPipe: a pipe in packet mode (pipe2 with O_DIRECT), each line of the
// input written as a packet of its own.
enum class In { Pipe, Closed, Directory, NonBlockingPipe, NonBlockingTerminal, File, PacketPipe };
// NonBlockingFullPipe: a non-blocking pipe that is full when the program
// starts; the filling bytes are not part of the result. FileTooLarge: a
// regular file, the program started by a shell after `ulimit -f 0`.
// FullPipe: a pipe that is full when the program starts and that is read
// only once the program has slept (see signalWhenAsleep).
enum class Out {
  Pipe,
  Closed,
  DevFull,
  FileTooLarge,
  BrokenPipe,
  HungUpTerminal,
  NonBlockingFullPipe,
  SharedWithStderr,
  FullPipe
};
enum class Err { Pipe, Closed };

struct Launch {
  std::vector<std::string> argv;  // program and its arguments (a launcher first, if any)
  std::string input;  // with In::File, the whole content of the file
  In in = In::Pipe;
  std::size_t inputOffset = 0;  // In::File: where the file stands when the program starts
  // Afterwards, read what the program left of its input, as the next
  // command of `{ program; cat; }` would: the rest of the file, or what the
  // pipe still holds followed by what had not yet been written to it.
  bool readLeftInput = false;
  Out out = Out::Pipe;
  Err err = Err::Pipe;
  int timeoutSeconds = 20;
  // The input is offered, and the output taken, only this long after the
  // start: the program meets an empty or a full handle first.
  int inputDelayMillis = 0;
  int outputDelayMillis = 0;
  // A pipe's input from this byte on is written only once the program has ended.
  std::size_t inputHeldAt = SIZE_MAX;
  // Sent once the input up to inputHeldAt is written (if it is held) and the
  // program has then slept without a break for a while: it waits for
  // input, or to write its output. No core file is written.
  int signalWhenAsleep = 0;
  // At the same moment, as another reader of the same pipe, takes all that
  // the input pipe then holds (with readLeftInput).
  bool readInputWhenAsleep = false;
};

struct RunResult {
  std::string out;  // with Out::SharedWithStderr, both streams in order
  std::string err;
  std::string leftInput;  // with readLeftInput
  std::string takenByOtherReader;  // with readInputWhenAsleep
  int exitCode = -1;   // -1 when ended by a signal
  int signal = 0;
  bool timedOut = false;
};

RunResult RunProcess(const Launch& launch);

// Starts a program with standard output on a terminal and standard input an
// empty pipe held open, waits until the terminal shows text (the program then
// waits for input), sends it the signal and tells how it ended; out is what
// the terminal showed.
RunResult SignalWhileWaiting(const std::vector<std::string>& argv, const std::string& text, int signal,
                             int timeoutSeconds = 20);

// Splits a launcher command line ("wine", "qemu-aarch64 -L /usr/...") into words.
std::vector<std::string> SplitWords(const std::string& text);

}  // namespace prumer::e2e
