/*
 * Runs a program as a child process with chosen kinds of standard input, output and error, and
 * reports what it wrote, how it ended and, on request, what input it left unread. RunProcess opens
 * pipes, files and terminals before the fork, so that parent and child share the same open file
 * descriptions, offsets included. One poll loop then feeds the input and collects the output, and
 * can send a signal or empty the input pipe once /proc shows the child asleep. After the child has
 * ended, DrainPipe or ReadToEnd plays the next reader of that same input. SignalWhileWaiting is a
 * separate, simpler run: output on a terminal, no input, and a signal once a given text has
 * appeared.
 */
#include "e2e/run_process.h"

#include "e2e/program_under_test.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <sstream>

namespace prumer::e2e {

namespace {

// Seconds on the monotonic clock, so that setting the system time during a run moves no deadline.
double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The flag belongs to the open file description, so it also holds for every duplicate and
// inherited copy of the descriptor.
void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// A new pseudo-terminal in its default modes: its master, and its other side
// in terminal.
int OpenTerminal(int& terminal) {
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::abort();
  terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (terminal < 0) std::abort();
  return master;
}

// A regular file holding the input, standing at the given offset; unlinked.
int InputFile(const std::string& content, std::size_t offset) {
  char path[] = "/tmp/prumer-e2e-in-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) std::abort();
  // The file lives on through its open descriptor and vanishes with the last one, however the test
  // ends.
  unlink(path);
  for (std::size_t done = 0; done < content.size();) {
    ssize_t k = write(fd, content.data() + done, content.size() - done);
    if (k <= 0) std::abort();
    done += static_cast<std::size_t>(k);
  }
  // Writing left the offset at the end. The child inherits this offset and moves it, which is how
  // ReadToEnd later starts exactly where the program stopped.
  if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) std::abort();
  return fd;
}

// Whether the process sleeps in the system (waits for a handle), from /proc.
bool Asleep(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[512];
  ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return false;
  text[n] = '\0';
  const char* end = std::strrchr(text, ')');  // the name in parentheses may hold anything
  // The state letter follows the name, as in "42 (prumer) S 1". S is an interruptible sleep; a
  // process that is running or has ended but is not yet reaped shows another letter.
  return end != nullptr && end[1] == ' ' && end[2] == 'S';
}

std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t k; (k = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(k));
  return text;
}

// The next reader of a pipe: what the pipe holds, then the input not yet
// written to it. The read end shares its file description with the program's
// standard input, so it stays blocking and is read only when poll says so.
// With packets, each line of the input goes in as a write of its own.
std::size_t NextPiece(const std::string& input, std::size_t from, std::size_t limit, bool packets) {
  // With packets, "ab\ncd\n" from 0 with limit 6 gives 3 bytes, then 3 more from 3. A last line
  // without a line feed, or one that crosses the limit, is cut at the limit.
  std::size_t piece = limit - from;
  if (packets) {
    std::size_t lineEnd = input.find('\n', from);
    if (lineEnd != std::string::npos) piece = std::min(piece, lineEnd + 1 - from);
  }
  return piece;
}

// Takes over writeFd and closes it on every way out; readFd stays the caller's to close. Pass -1
// for writeFd when the writing side is already closed.
std::string DrainPipe(int readFd, int writeFd, const std::string& input, std::size_t written, double deadline,
                      bool packets) {
  std::string text;
  while (readFd >= 0) {
    pollfd fds[2];
    int n = 0;
    fds[n++] = {readFd, POLLIN, 0};
    if (writeFd >= 0) fds[n++] = {writeFd, POLLOUT, 0};
    double left = deadline - Now();
    // The cast drops the fraction of a millisecond, so 1 is added: 0.4 ms left waits 1 ms instead
    // of spinning with a timeout of 0.
    if (left <= 0 || poll(fds, static_cast<nfds_t>(n), static_cast<int>(left * 1000) + 1) < 0) break;
    if (n == 2 && fds[1].revents != 0) {
      ssize_t k = write(writeFd, input.data() + written, NextPiece(input, written, input.size(), packets));
      if (k > 0) written += static_cast<std::size_t>(k);
      // The read below meets the end of the pipe only once no write end is open, so this one is
      // closed as soon as all is written or writing fails.
      if (written == input.size() || (k < 0 && errno != EAGAIN)) {
        close(writeFd);
        writeFd = -1;
      }
    }
    if (fds[0].revents != 0) {
      char buffer[65536];
      ssize_t k = read(readFd, buffer, sizeof buffer);
      if (k > 0) {
        text.append(buffer, static_cast<std::size_t>(k));
      } else {
        readFd = -1;
      }
    }
  }
  if (writeFd >= 0) close(writeFd);
  return text;
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

RunResult RunProcess(const Launch& launch) {
  int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
  bool inPipeMode = launch.in == In::Pipe || launch.in == In::NonBlockingPipe || launch.in == In::PacketPipe;
  // O_DIRECT puts the pipe in packet mode: each write of up to PIPE_BUF bytes is a packet, and one
  // read returns at most one packet.
  if (inPipeMode && pipe2(inPipe, launch.in == In::PacketPipe ? O_DIRECT : 0) != 0) std::abort();
  bool captureOut = launch.out == Out::Pipe || launch.out == Out::SharedWithStderr || launch.out == Out::BrokenPipe ||
                    launch.out == Out::NonBlockingFullPipe || launch.out == Out::FullPipe;
  if (captureOut && pipe(outPipe) != 0) std::abort();
  if (launch.err == Err::Pipe && launch.out != Out::SharedWithStderr && pipe(errPipe) != 0) std::abort();
  char tooLargePath[] = "/tmp/prumer-e2e-XXXXXX";
  int tooLargeFd = -1;
  if (launch.out == Out::FileTooLarge) {
    tooLargeFd = mkstemp(tooLargePath);
    unlink(tooLargePath);
  }
  int hungUpFd = -1;
  if (launch.out == Out::HungUpTerminal) {
    // A terminal whose other side has gone: writes to it fail.
    int master = OpenTerminal(hungUpFd);
    close(master);
  }
  int terminalMaster = -1, terminalFd = -1;
  if (launch.in == In::NonBlockingTerminal) terminalMaster = OpenTerminal(terminalFd);
  std::size_t filled = 0;
  if (launch.out == Out::NonBlockingFullPipe || launch.out == Out::FullPipe) {
    // The pipe is filled before the fork, so the child finds it full at its first write.
    // Non-blocking mode makes the filling stop with an error where a blocking write would wait for
    // ever; FullPipe then gets its blocking mode back, so that the program sleeps in its write.
    SetNonBlocking(outPipe[1]);
    const std::string block(4096, 'x');
    for (ssize_t k; (k = write(outPipe[1], block.data(), block.size())) > 0;) filled += static_cast<std::size_t>(k);
    if (launch.out == Out::FullPipe) fcntl(outPipe[1], F_SETFL, fcntl(outPipe[1], F_GETFL) & ~O_NONBLOCK);
  }

  // Made before the fork: opened separately by parent and child, the file would have two offsets,
  // and the parent could not see how far the program read.
  int inFile = launch.in == In::File ? InputFile(launch.input, launch.inputOffset) : -1;

  pid_t pid = fork();
  if (pid == 0) {
    if (inPipeMode) {
      dup2(inPipe[0], 0);
    } else if (launch.in == In::NonBlockingTerminal) {
      dup2(terminalFd, 0);
    } else if (launch.in == In::Directory) {
      int fd = open("/", O_RDONLY | O_DIRECTORY);
      dup2(fd, 0);
      close(fd);
    } else if (launch.in == In::File) {
      dup2(inFile, 0);
    } else {
      close(0);
    }
    if (launch.in == In::NonBlockingPipe || launch.in == In::NonBlockingTerminal) SetNonBlocking(0);
    switch (launch.out) {
      case Out::Pipe:
      case Out::SharedWithStderr:
      case Out::NonBlockingFullPipe:
      case Out::FullPipe:
      case Out::BrokenPipe: dup2(outPipe[1], 1); break;
      case Out::Closed: close(1); break;
      case Out::HungUpTerminal: dup2(hungUpFd, 1); break;
      case Out::DevFull: {
        int fd = open("/dev/full", O_WRONLY);
        dup2(fd, 1);
        close(fd);
        break;
      }
      // A regular file that takes no byte, under the limit a shell sets
      // below: the program must itself keep the limit's signal from ending it.
      case Out::FileTooLarge: dup2(tooLargeFd, 1); break;
    }
    // No error pipe exists in this case, so both streams arrive in result.out in the order
    // written, and result.err stays empty.
    if (launch.out == Out::SharedWithStderr) {
      dup2(outPipe[1], 2);
    } else if (launch.err == Err::Pipe) {
      dup2(errPipe[1], 2);
    } else {
      close(2);
    }
    // Signals such as SIGQUIT dump core by default; a limit of 0 keeps such files out of the
    // working directory.
    if (launch.signalWhenAsleep != 0) {
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
    }
    // Above all the child must not keep the write end of its own input pipe: it would then never
    // see the end of its input.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    std::vector<char*> argv;
    if (launch.out == Out::FileTooLarge) {
      // Under Wine or qemu-user the signal reaches the loader or emulator,
      // which the program cannot tell to ignore it (qemu then retries the
      // write for ever): there the shell does, as a user would have to.
      bool hosted = Facts().windows || Facts().emulated;
      const char* command = hosted ? "trap '' XFSZ; ulimit -f 0 && exec \"$@\"" : "ulimit -f 0 && exec \"$@\"";
      // The last "sh" becomes $0 of the shell, so that "$@" holds exactly the program and its
      // arguments.
      for (const char* word : {"/bin/sh", "-c", command, "sh"}) argv.push_back(const_cast<char*>(word));
    }
    for (const std::string& a : launch.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and buffered output copied
    // from the test process; 127 is what a shell gives for a command not found.
    _exit(127);
  }

  if (tooLargeFd >= 0) close(tooLargeFd);
  if (hungUpFd >= 0) close(hungUpFd);
  if (terminalFd >= 0) close(terminalFd);
  // Keeping the read end open preserves the unread bytes after the program has gone. It also means
  // that writes then meet a full pipe rather than EPIPE, so the child's end has to be noticed
  // through waitpid.
  bool drainPipe = (launch.in == In::Pipe || launch.in == In::PacketPipe) && launch.readLeftInput;
  if (inPipeMode && !drainPipe) close(inPipe[0]);
  // While the parent held a write end, reading the output would never come to an end.
  if (outPipe[1] >= 0) close(outPipe[1]);
  if (errPipe[1] >= 0) close(errPipe[1]);
  if (launch.out == Out::BrokenPipe) {
    close(outPipe[0]);  // the reader has gone before anything was written
    outPipe[0] = -1;
  }

  RunResult result;
  // Removes the filler that stood in the pipe before the program's first byte, and only if all of
  // it was read back; after a timeout the output may hold just part of it.
  auto dropFilling = [&] {
    if (filled > 0 && result.out.compare(0, filled, std::string(filled, 'x')) == 0) result.out.erase(0, filled);
  };
  std::size_t written = 0;
  // A terminal stays open until the program has ended: closing it would hang
  // it up and drop the input not read yet.
  int inFd = inPipeMode ? inPipe[1] : terminalMaster;
  auto endInput = [&] {
    if (inFd != terminalMaster) close(inFd);
    inFd = -1;
  };
  if (inFd >= 0) {
    // A write after the child has closed its input must fail with EPIPE, which the loop handles,
    // rather than end the test process.
    signal(SIGPIPE, SIG_IGN);
    SetNonBlocking(inFd);
    if (launch.input.empty()) endInput();
  }
  int outFd = outPipe[0], errFd = errPipe[0];
  double start = Now();
  double deadline = start + launch.timeoutSeconds;
  double inputAt = start + launch.inputDelayMillis / 1000.0;
  // A full pipe is left unread until the action on the sleeping child sets outputAt to the
  // present; reading earlier would let the program finish its write.
  double outputAt = launch.out == Out::FullPipe ? deadline : start + launch.outputDelayMillis / 1000.0;
  const std::size_t inputLimit = std::min(launch.input.size(), launch.inputHeldAt);
  bool acted = false;
  double asleepSince = -1;
  const bool actWhenAsleep = launch.signalWhenAsleep != 0 || launch.readInputWhenAsleep;
  while (outFd >= 0 || errFd >= 0 || inFd >= 0) {
    double now = Now();
    double left = deadline - now;
    if (left <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    double wait = left;
    // Input held back must all be written first, or the child might be asleep between two pieces
    // of it. Without a hold that is not awaited, since a program that has stopped reading leaves
    // the pipe full and written short of the limit.
    if (actWhenAsleep && !acted && (launch.inputHeldAt == SIZE_MAX || written >= inputLimit)) {
      if (!Asleep(pid)) {
        asleepSince = -1;
      } else if (asleepSince < 0) {
        // One look may catch a brief sleep between two reads, so the child must be found asleep at
        // every look for 0.2 seconds; one look that finds it awake starts the count again.
        asleepSince = now;
      } else if (now - asleepSince >= 0.2) {
        if (launch.signalWhenAsleep != 0) kill(pid, launch.signalWhenAsleep);
        if (launch.readInputWhenAsleep && drainPipe) {
          // Only what poll says is there: the read end is the program's too, and blocking.
          for (pollfd p{inPipe[0], POLLIN, 0}; poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;) {
            char buffer[65536];
            ssize_t k = read(inPipe[0], buffer, sizeof buffer);
            if (k <= 0) break;
            result.takenByOtherReader.append(buffer, static_cast<std::size_t>(k));
          }
        }
        acted = true;
        // From here the output is read, so that a program blocked on a full pipe can go on to its
        // end.
        outputAt = now;
      }
      // Nothing wakes poll when the child falls asleep, so /proc is looked at about every 10 ms.
      wait = std::min(wait, 0.01);
    }
    pollfd fds[3];
    int n = 0;
    if (inFd >= 0 && now < inputAt) wait = std::min(wait, inputAt - now);
    // At the limit the pipe is no longer watched but stays open: the program meets an empty pipe
    // with a writer, not the end of its input.
    if (inFd >= 0 && now >= inputAt && written < inputLimit) fds[n++] = {inFd, POLLOUT, 0};
    if (outFd >= 0 && now < outputAt) wait = std::min(wait, outputAt - now);
    if (outFd >= 0 && now >= outputAt) fds[n++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[n++] = {errFd, POLLIN, 0};
    // With only the input left to watch, a program that has ended must be
    // noticed below even when the pipe stays full (the runner reads it later).
    if (outFd < 0 && errFd < 0) wait = 0;
    // After EINTR each revents is still 0 from the setup above, so the loop below does nothing and
    // the next round starts afresh.
    if (poll(fds, static_cast<nfds_t>(n), static_cast<int>(wait * 1000) + 1) < 0 && errno != EINTR) break;
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == inFd) {
        std::size_t piece = NextPiece(launch.input, written, inputLimit, launch.in == In::PacketPipe);
        ssize_t k = write(inFd, launch.input.data() + written, piece);
        if (k > 0) written += static_cast<std::size_t>(k);
        // Counting the rest as written makes the next line close the input, so the main loop stops
        // waiting for it.
        if (k < 0 && errno != EAGAIN) written = launch.input.size();  // the child stopped reading
        if (written == launch.input.size()) endInput();
        continue;
      }
      char buffer[65536];
      ssize_t k = read(fds[i].fd, buffer, sizeof buffer);
      std::string& target = fds[i].fd == outFd ? result.out : result.err;
      if (k > 0) {
        target.append(buffer, static_cast<std::size_t>(k));
      } else if (k == 0 || errno != EAGAIN) {
        close(fds[i].fd);
        (fds[i].fd == outFd ? outFd : errFd) = -1;
      }
    }
    // A child that no longer reads while holding no output open would
    // otherwise keep the input side waiting.
    if (outFd < 0 && errFd < 0 && inFd >= 0) {
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        if (drainPipe) {
          // Passes on the bytes written so far and the open write end, which DrainPipe closes.
          // Input beyond inputHeldAt goes in only now: held after "waited\n", the whole tail
          // reaches the next reader and never the program.
          result.leftInput = DrainPipe(inPipe[0], inFd, launch.input, written, deadline, launch.in == In::PacketPipe);
          close(inPipe[0]);
        } else {
          endInput();
        }
        if (terminalMaster >= 0) close(terminalMaster);
        dropFilling();
        return result;
      }
      usleep(1000);
    }
  }
  if (inFd >= 0) endInput();
  if (outFd >= 0) close(outFd);
  if (errFd >= 0) close(errFd);
  int status = 0;
  // Closed outputs do not prove that the child has ended. It is asked without blocking, so that
  // the deadline still holds; after the kill the loop goes on until the child is reaped.
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (Now() > deadline && !result.timedOut) {
      result.timedOut = true;
      kill(pid, SIGKILL);
    }
    usleep(1000);
  }
  if (terminalMaster >= 0) close(terminalMaster);
  dropFilling();
  // A child ended by a signal gives exitCode -1 and the signal's number; one that exits gives its
  // code and signal 0.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  if (drainPipe) {
    // The write end is closed by now, so only what the pipe still holds is read. After a timeout
    // the deadline has passed and this returns an empty text at once.
    result.leftInput = DrainPipe(inPipe[0], -1, launch.input, launch.input.size(), deadline, false);
    close(inPipe[0]);
  }
  if (inFile >= 0) {
    if (launch.readLeftInput) result.leftInput = ReadToEnd(inFile);
    close(inFile);
  }
  return result;
}

// Stops reading the terminal once text has appeared in the output, possibly put together from
// several reads. If it does not appear in time, no signal is sent and the run counts as timed out
// unless the child has already ended.
RunResult SignalWhileWaiting(const std::vector<std::string>& argv, const std::string& text, int signal,
                             int timeoutSeconds) {
  int terminal = -1;
  int master = OpenTerminal(terminal);
  int input[2], error[2];
  if (pipe(input) != 0 || pipe(error) != 0) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    termios t;
    tcgetattr(terminal, &t);
    // In its default modes the terminal would turn "\n" into "\r\n", so a prompt ending in "\r\n"
    // would arrive as "\r\r\n".
    cfmakeraw(&t);  // the bytes as written
    tcsetattr(terminal, TCSANOW, &t);
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    dup2(input[0], 0);
    dup2(terminal, 1);
    dup2(error[1], 2);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(terminal);
  // Only the read end is closed. The write end stays open, with nothing written, until the child
  // is reaped, so the program waits for input instead of finding its end.
  close(input[0]);
  close(error[1]);
  RunResult result;
  double deadline = Now() + timeoutSeconds;
  while (result.out.find(text) == std::string::npos) {
    double left = deadline - Now();
    pollfd p{master, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) break;
    char buffer[256];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  if (result.out.find(text) != std::string::npos) {
    kill(pid, signal);
    while (waitpid(pid, &status, WNOHANG) == 0 && Now() < deadline) usleep(1000);
  }
  // If the loop above has already reaped the child, this returns -1 rather than 0 and leaves
  // status as it was; 0 means that it is still running.
  if (waitpid(pid, &status, WNOHANG) == 0) {
    result.timedOut = true;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  // The child is gone, but a process it started could still hold the other end; non-blocking reads
  // take what is there and stop.
  SetNonBlocking(error[0]);
  char buffer[4096];
  for (ssize_t n; (n = read(error[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, static_cast<std::size_t>(n));
  close(error[0]);
  close(input[1]);
  close(master);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

}  // namespace prumer::e2e
