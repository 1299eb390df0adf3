#include "platform/posix/read_ahead_posix.h"

#include "platform/posix/read_write.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prumer {

PosixReadAheadSystem::~PosixReadAheadSystem() {
  for (int fd : copy_) {
    if (fd >= 0) close(fd);
  }
}

ReadAheadSystem::Kind PosixReadAheadSystem::KindOf(Handle handle) {
  int fd = static_cast<int>(handle);
  struct stat st;
  if (fstat(fd, &st) != 0) return Kind::Other;
  if (S_ISREG(st.st_mode) && lseek(fd, 0, SEEK_CUR) >= 0) return Kind::File;
#if defined(__linux__)
  if (S_ISFIFO(st.st_mode) && (copy_[0] >= 0 || pipe2(copy_, O_CLOEXEC) == 0)) return Kind::Pipe;
#endif
  return Kind::Other;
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
  for (ssize_t got = 0; got < n;) {
    ssize_t k = read(copy_[0], bytes + got, static_cast<std::size_t>(n - got));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return {Peek::Status::Refused, 0};  // cannot happen; the copy would be out of step
    got += k;
  }
  return {Peek::Status::Copied, static_cast<std::int32_t>(n)};
#else
  (void)handle, (void)buffer, (void)size;
  return {Peek::Status::Refused, 0};
#endif
}

void PosixReadAheadSystem::SeekBack(Handle handle, std::int32_t count) {
  lseek(static_cast<int>(handle), -static_cast<off_t>(count), SEEK_CUR);
}

namespace {

// Both live in static storage from the start: the process may end from a
// fault handler, before any read.
constinit PosixReadAheadSystem standardInputSystem;
constinit ReadAhead standardInput(standardInputSystem, STDIN_FILENO);

}  // namespace

ReadOutcome ReadStandardInput(void* buffer, std::int32_t size) { return standardInput.Read(buffer, size); }

void SettleStandardInput() { standardInput.Settle(); }

}  // namespace prumer
