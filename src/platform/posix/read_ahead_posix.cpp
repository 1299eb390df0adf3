#include "platform/posix/read_ahead_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

#include "platform/posix/ending_signals.h"
#include "platform/posix/read_write.h"

namespace prumer {

PosixReadAheadSystem::~PosixReadAheadSystem() {
  for (int fd : {copy_[0], copy_[1], discard_}) {
    if (fd >= 0) close(fd);
  }
}

HandleKind PosixReadAheadSystem::OpenReadAhead(Handle handle) {
  int fd = static_cast<int>(handle);
  struct stat st;
  if (fstat(fd, &st) != 0) return HandleKind::Unknown;
  if (S_ISREG(st.st_mode) && lseek(fd, 0, SEEK_CUR) >= 0) {
    GiveBackOnEndingSignals();
    return HandleKind::File;
  }
#if defined(__linux__)
  // A pipe in packet mode gives a read one packet and drops what does not
  // fit: only plain reads can do just that. Its read end seldom shows the
  // mode (pipe2 puts O_DIRECT on the write end alone); the copies show the
  // packets (PeekPipe).
  if (S_ISFIFO(st.st_mode) && (fcntl(fd, F_GETFL) & O_DIRECT) == 0 &&
      (copy_[0] >= 0 || pipe2(copy_, O_CLOEXEC | O_NONBLOCK) == 0)) {
    if (takeIntoDevNull_ && discard_ < 0) discard_ = open("/dev/null", O_WRONLY | O_CLOEXEC);
    GiveBackOnEndingSignals();
    return HandleKind::Pipe;
  }
#endif
  return HandleKind::Other;
}

ReadOutcome PosixReadAheadSystem::Read(Handle handle, void* buffer, std::int32_t size) {
  return ReadDescriptor(static_cast<int>(handle), buffer, size);
}

ReadAheadSystem::Peek PosixReadAheadSystem::PeekPipe(Handle handle, void* buffer, std::int32_t size) {
#if defined(__linux__)
  ssize_t n;
  do {
    n = tee(static_cast<int>(handle), copy_[1], static_cast<std::size_t>(size), 0);
  } while (n < 0 && errno == EINTR);
  // EAGAIN: a non-blocking pipe that is empty, for a plain read to answer.
  // Anything else (EINVAL, ENOSYS, EPERM from a filter, EBADF): no copies.
  if (n < 0) return {errno == EAGAIN ? Peek::Status::NotNow : Peek::Status::Refused, 0};
  auto* bytes = static_cast<unsigned char*>(buffer);
  auto drain = [&] {
    while (read(copy_[0], bytes, static_cast<std::size_t>(size)) > 0) {
    }
  };
  // A copy stops at the private pipe's count of buffers: one shorter than a
  // piece while the pipe holds more (a pipe of many tiny buffers) is not
  // what a plain read would get now, and a plain read answers instead.
  if (n < kInputPiece) {
    int holds = 0;
    if (ioctl(static_cast<int>(handle), FIONREAD, &holds) == 0 && holds > n) {
      drain();
      return {Peek::Status::NotNow, 0};
    }
  }
  // The copy is read in two parts: a piece first, then the rest. A read of
  // a plain pipe's copy gets all it asks for; a packet that ends inside the
  // first piece stops that read short, and one longer than it loses its
  // rest, which stops the second short. The packets are still in the
  // input: plain reads take over from here.
  for (ssize_t got = 0; got < n;) {
    ssize_t want = got == 0 && n > kInputPiece ? kInputPiece : n - got;
    ssize_t k = read(copy_[0], bytes + got, static_cast<std::size_t>(want));
    if (k < 0 && errno == EINTR) continue;
    if (k != want) {
      drain();
      return {Peek::Status::Refused, 0};
    }
    got += k;
  }
  // Packets alone pass that in one shape: one of exactly a piece, then one
  // that is all the rest, which plain reads would cut after its first
  // piece. A copy of a piece and one byte more tells it: its read stops at
  // the first packet's end, where plain bytes run on. Still unseen: plain
  // bytes, then a packet that ends the copy (the manual page's list).
  if (n > 2 * kInputPiece && !PieceRunsOn(static_cast<int>(handle))) return {Peek::Status::Refused, 0};
  return {Peek::Status::Copied, static_cast<std::int32_t>(n)};
#else
  (void)handle, (void)buffer, (void)size;
  return {Peek::Status::Refused, 0};
#endif
}

#if defined(__linux__)
bool PosixReadAheadSystem::PieceRunsOn(int fd) {
  unsigned char look[kInputPiece + 1];
  constexpr ssize_t kLook = sizeof look;
  ssize_t n;
  do {
    n = tee(fd, copy_[1], kLook, SPLICE_F_NONBLOCK);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  ssize_t k;
  do {
    k = read(copy_[0], look, kLook);
  } while (k < 0 && errno == EINTR);
  if (k == kLook) return true;
  // The rest of the look goes, so that the next copy finds the private
  // pipe empty.
  while (read(copy_[0], look, kLook) > 0) {
  }
  return false;
}
#endif

void PosixReadAheadSystem::SeekBack(Handle handle, std::int32_t count) {
  lseek(static_cast<int>(handle), -static_cast<off_t>(count), SEEK_CUR);
}

std::int64_t PosixReadAheadSystem::Offset(Handle handle) {
  return static_cast<std::int64_t>(lseek(static_cast<int>(handle), 0, SEEK_CUR));
}

std::int32_t PosixReadAheadSystem::Consume(Handle handle, const unsigned char* handedOut, std::int32_t count) {
#if defined(__linux__)
  // First a look at the front: bytes other than those handed out show that
  // another reader has taken some, and then nothing is taken.
  unsigned char front[64];
  auto look = static_cast<std::size_t>(count < 64 ? count : 64);
  ssize_t n;
  do {
    n = tee(static_cast<int>(handle), copy_[1], look, SPLICE_F_NONBLOCK);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return 0;  // empty: the other reader has taken them all
  for (ssize_t got = 0; got < n;) {
    ssize_t k = read(copy_[0], front + got, static_cast<std::size_t>(n - got));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return 0;
    got += k;
  }
  if (std::memcmp(front, handedOut, static_cast<std::size_t>(n)) != 0) return 0;
  // Moved, not read: a read shorter than a packet of a packet-mode pipe
  // would drop the rest of the packet. Without waiting: bytes that another
  // reader took are not waited for, least of all when the process ends.
  // Into /dev/null they are not copied at all.
  std::int32_t taken = 0;
  if (discard_ >= 0) {
    while (taken < count) {
      ssize_t n = splice(static_cast<int>(handle), nullptr, discard_, nullptr,
                         static_cast<std::size_t>(count - taken), SPLICE_F_NONBLOCK);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      taken += static_cast<std::int32_t>(n);
    }
    return taken;
  }
  while (taken < count) {
    ssize_t n = splice(static_cast<int>(handle), nullptr, copy_[1], nullptr, static_cast<std::size_t>(count - taken),
                       SPLICE_F_NONBLOCK);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Out of the private pipe again, which the next copy needs empty.
    for (ssize_t got = 0; got < n;) {
      ssize_t k = read(copy_[0], sink_, static_cast<std::size_t>(n - got < kSink ? n - got : kSink));
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) return taken + static_cast<std::int32_t>(got);
      got += k;
    }
    taken += static_cast<std::int32_t>(n);
  }
  return taken;
#else
  (void)handle, (void)handedOut, (void)count;
  return 0;
#endif
}

void PosixReadAheadSystem::HoldEndings() { HoldEndingSignals(); }

void PosixReadAheadSystem::ReleaseEndings() { ReleaseEndingSignals(); }

}  // namespace prumer
