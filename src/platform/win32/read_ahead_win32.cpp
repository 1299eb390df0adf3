#include "platform/win32/read_ahead_win32.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/control_events.h"
#include "platform/win32/read_write.h"

namespace prumer {

namespace {

HandleKind KindToReadAhead(HANDLE h) {
  switch (::GetFileType(h)) {
    case FILE_TYPE_DISK: {
      LARGE_INTEGER zero{}, position;
      return ::SetFilePointerEx(h, zero, &position, FILE_CURRENT) ? HandleKind::File : HandleKind::Other;
    }
    case FILE_TYPE_PIPE: {
      // A message pipe is looked into a message at a time, whatever its
      // read mode: a look to copy each message and a look and a read to
      // take it, where one plain read takes it, or in byte mode several.
      DWORD flags = 0;
      if (::GetNamedPipeInfo(h, &flags, nullptr, nullptr, nullptr) && (flags & PIPE_TYPE_MESSAGE) != 0) {
        return HandleKind::Other;
      }
      return HandleKind::Pipe;
    }
    default: return HandleKind::Other;
  }
}

}  // namespace

HandleKind Win32ReadAheadSystem::OpenReadAhead(Handle handle) {
  HandleKind kind = KindToReadAhead(reinterpret_cast<HANDLE>(handle));
  if (kind == HandleKind::File || kind == HandleKind::Pipe) GiveBackOnControlEvents();
  return kind;
}

void Win32ReadAheadSystem::HoldEndings() { HoldControlEvents(); }

void Win32ReadAheadSystem::ReleaseEndings() { ReleaseControlEvents(); }

ReadOutcome Win32ReadAheadSystem::Read(Handle handle, void* buffer, std::int32_t size) {
  return ReadHandle(handle, buffer, size);
}

ReadAheadSystem::Peek Win32ReadAheadSystem::PeekPipe(Handle handle, void* buffer, std::int32_t size) {
  DWORD copied = 0, available = 0;
  if (!::PeekNamedPipe(reinterpret_cast<HANDLE>(handle), buffer, static_cast<DWORD>(size), &copied, &available,
                       nullptr)) {
    // The writer gone: a plain read tells the end. Anything else (Wine
    // cannot look into a pipe it did not make): no looks.
    return {::GetLastError() == ERROR_BROKEN_PIPE ? Peek::Status::NotNow : Peek::Status::Refused, 0};
  }
  // A look does not wait: on an empty pipe a plain read does.
  if (copied == 0) return {Peek::Status::NotNow, 0};
  return {Peek::Status::Copied, static_cast<std::int32_t>(copied)};
}

void Win32ReadAheadSystem::SeekBack(Handle handle, std::int32_t count) {
  LARGE_INTEGER distance;
  distance.QuadPart = -static_cast<LONGLONG>(count);
  ::SetFilePointerEx(reinterpret_cast<HANDLE>(handle), distance, nullptr, FILE_CURRENT);
}

std::int64_t Win32ReadAheadSystem::Offset(Handle handle) {
  LARGE_INTEGER zero{}, position;
  if (!::SetFilePointerEx(reinterpret_cast<HANDLE>(handle), zero, &position, FILE_CURRENT)) return -1;
  return static_cast<std::int64_t>(position.QuadPart);
}

std::int32_t Win32ReadAheadSystem::Consume(Handle handle, const unsigned char* handedOut, std::int32_t count) {
  // Only what the pipe holds now, and only when its front is what was
  // handed out: bytes that another reader took are not waited for.
  unsigned char front[64];
  DWORD available = 0, looked = 0;
  HANDLE h = reinterpret_cast<HANDLE>(handle);
  DWORD look = count < 64 ? static_cast<DWORD>(count) : 64;
  if (!::PeekNamedPipe(h, front, look, &looked, &available, nullptr)) return 0;
  if (looked == 0 || std::memcmp(front, handedOut, looked) != 0) return 0;
  // Read into a sink of their own: the handed-out bytes are still the reader's.
  DWORD want = available < static_cast<DWORD>(count) ? available : static_cast<DWORD>(count);
  DWORD taken = 0;
  while (taken < want) {
    DWORD n = 0;
    DWORD ask = want - taken < sizeof sink_ ? want - taken : static_cast<DWORD>(sizeof sink_);
    // A message longer than what is asked: the bytes that came are taken.
    if ((!::ReadFile(h, sink_, ask, &n, nullptr) && ::GetLastError() != ERROR_MORE_DATA) || n == 0) break;
    taken += n;
  }
  return static_cast<std::int32_t>(taken);
}

}  // namespace prumer
