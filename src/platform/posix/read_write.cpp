#include "platform/posix/read_write.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstddef>

#include "platform/posix/system_error_codes.h"

namespace prumer {

namespace {

bool NotReady(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Waits until a descriptor that refused with EAGAIN can go on, as a blocking
// one would have; 0, or the code of a failed wait. A hang-up or an error
// state counts as ready: the repeated call then reports what it is.
std::int32_t WaitUntilReady(int fd, short events) {
  pollfd p{fd, events, 0};
  for (;;) {
    if (poll(&p, 1, -1) >= 0) return 0;
    if (errno != EINTR) return WindowsErrorCode(errno);
  }
}

}  // namespace

ReadOutcome ReadDescriptor(int fd, void* buffer, std::int32_t size) {
  for (;;) {
    ssize_t n = read(fd, buffer, static_cast<std::size_t>(size));
    if (n >= 0) return {static_cast<std::int32_t>(n), 0, false};
    int error = errno;
    if (error == EINTR) continue;
    if (NotReady(error)) {
      if (std::int32_t failed = WaitUntilReady(fd, POLLIN)) return {0, failed, false};
      continue;
    }
    if (error == EPIPE) return {0, kReadBrokenPipe, true};
    return {0, WindowsErrorCode(error), false};
  }
}

std::int32_t WriteDescriptor(int fd, const void* data, std::int32_t size) {
  const char* p = static_cast<const char*>(data);
  std::size_t left = static_cast<std::size_t>(size);
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n >= 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
      continue;
    }
    int error = errno;
    if (error == EINTR) continue;
    if (NotReady(error)) {
      if (std::int32_t failed = WaitUntilReady(fd, POLLOUT)) return failed;
      continue;
    }
    return WindowsErrorCode(error);
  }
  return 0;
}

}  // namespace prumer
