#include "platform/posix/read_write.h"

#include <errno.h>
#include <unistd.h>

#include <cstddef>

#include "platform/posix/system_error_codes.h"

namespace prumer {

ReadOutcome ReadDescriptor(int fd, void* buffer, std::int32_t size) {
  for (;;) {
    ssize_t n = read(fd, buffer, static_cast<std::size_t>(size));
    if (n >= 0) return {static_cast<std::int32_t>(n), 0, false};
    int error = errno;
    if (error == EINTR) continue;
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
    return WindowsErrorCode(error);
  }
  return 0;
}

}  // namespace prumer
