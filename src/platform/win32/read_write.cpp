#include "platform/win32/read_write.h"

#include <windows.h>

namespace prumer {

ReadOutcome ReadHandle(Handle handle, void* buffer, std::int32_t size) {
  DWORD n = 0;
  if (::ReadFile(reinterpret_cast<HANDLE>(handle), buffer, static_cast<DWORD>(size), &n, nullptr)) {
    return {static_cast<std::int32_t>(n), 0, false};
  }
  DWORD error = ::GetLastError();
  // A message of a message-mode pipe longer than the read: the bytes that
  // came are the answer, and the next read gets the rest of the message.
  if (error == ERROR_MORE_DATA) return {static_cast<std::int32_t>(n), 0, false};
  return {0, static_cast<std::int32_t>(error), error == ERROR_BROKEN_PIPE};
}

std::int32_t WriteHandle(Handle handle, const void* data, std::int32_t size) {
  // A write may take fewer bytes than it was given; the rest goes after them.
  const char* p = static_cast<const char*>(data);
  DWORD left = static_cast<DWORD>(size);
  while (left > 0) {
    DWORD n = 0;
    if (!::WriteFile(reinterpret_cast<HANDLE>(handle), p, left, &n, nullptr)) {
      return static_cast<std::int32_t>(::GetLastError());
    }
    if (n == 0) return ERROR_WRITE_FAULT;  // no progress: the same call again would hang
    p += n;
    left -= n;
  }
  return 0;
}

}  // namespace prumer
