#include "platform/win32/read_write.h"

#include <windows.h>

namespace prumer {

ReadOutcome ReadHandle(Handle handle, void* buffer, std::int32_t size) {
  DWORD n = 0;
  if (::ReadFile(reinterpret_cast<HANDLE>(handle), buffer, static_cast<DWORD>(size), &n, nullptr)) {
    return {static_cast<std::int32_t>(n), 0, false};
  }
  DWORD error = ::GetLastError();
  return {0, static_cast<std::int32_t>(error), error == ERROR_BROKEN_PIPE};
}

std::int32_t WriteHandle(Handle handle, const void* data, std::int32_t size) {
  DWORD n = 0;
  if (::WriteFile(reinterpret_cast<HANDLE>(handle), data, static_cast<DWORD>(size), &n, nullptr)) return 0;
  return static_cast<std::int32_t>(::GetLastError());
}

}  // namespace prumer
