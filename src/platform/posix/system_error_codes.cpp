#include "platform/posix/system_error_codes.h"

#include <errno.h>

namespace prumer {

namespace {

// Each errno that a read or write of a standard handle can give, with the
// Windows code that the same condition gets there. Socket conditions take the
// Windows Sockets code. EINTR and EAGAIN are absent: the reads and writes
// repeat the call or wait for the descriptor, so they are never reported.
constexpr SystemErrorRow kRows[] = {
    {EISDIR, 1},        // ERROR_INVALID_FUNCTION, what a read of a directory handle gives
    {EPERM, 5},         // ERROR_ACCESS_DENIED
    {EACCES, 5},        // ERROR_ACCESS_DENIED
    {EBADF, 6},         // ERROR_INVALID_HANDLE
    {ENOMEM, 8},        // ERROR_NOT_ENOUGH_MEMORY
    {EROFS, 19},        // ERROR_WRITE_PROTECT
    {ENODEV, 20},       // ERROR_BAD_UNIT
    {EBADMSG, 23},      // ERROR_CRC
    {ETXTBSY, 32},      // ERROR_SHARING_VIOLATION
    {ENOLCK, 36},       // ERROR_SHARING_BUFFER_EXCEEDED
    {EOPNOTSUPP, 50},   // ERROR_NOT_SUPPORTED
#if ENOTSUP != EOPNOTSUPP
    {ENOTSUP, 50},      // ERROR_NOT_SUPPORTED
#endif
#ifdef EREMOTEIO
    {EREMOTEIO, 59},    // ERROR_UNEXP_NET_ERR
#endif
    {EINVAL, 87},       // ERROR_INVALID_PARAMETER
    {ENOSPC, 112},      // ERROR_DISK_FULL
    {ENOSYS, 120},      // ERROR_CALL_NOT_IMPLEMENTED
    {ESPIPE, 132},      // ERROR_SEEK_ON_DEVICE
    {EFBIG, 223},       // ERROR_FILE_TOO_LARGE
    {EPIPE, 232},       // ERROR_NO_DATA, a write to a pipe whose reader has gone
    {EOVERFLOW, 534},   // ERROR_ARITHMETIC_OVERFLOW
    {ECANCELED, 995},   // ERROR_OPERATION_ABORTED
    {EFAULT, 998},      // ERROR_NOACCESS
    {ESTALE, 1006},     // ERROR_FILE_INVALID
#ifdef ENOMEDIUM
    {ENOMEDIUM, 1112},  // ERROR_NO_MEDIA_IN_DRIVE
#endif
    {EIO, 1117},        // ERROR_IO_DEVICE
    {EDEADLK, 1131},    // ERROR_POSSIBLE_DEADLOCK
    {ENXIO, 1167},      // ERROR_DEVICE_NOT_CONNECTED
    {EDQUOT, 1295},     // ERROR_DISK_QUOTA_EXCEEDED
#ifdef EUCLEAN
    {EUCLEAN, 1392},    // ERROR_FILE_CORRUPT
#endif
    {EDESTADDRREQ, 10039},  // WSAEDESTADDRREQ
    {EMSGSIZE, 10040},      // WSAEMSGSIZE
    {ENETDOWN, 10050},      // WSAENETDOWN
    {ENETUNREACH, 10051},   // WSAENETUNREACH
    {ENETRESET, 10052},     // WSAENETRESET
    {ECONNABORTED, 10053},  // WSAECONNABORTED
    {ECONNRESET, 10054},    // WSAECONNRESET
    {ENOBUFS, 10055},       // WSAENOBUFS
    {ENOTCONN, 10057},      // WSAENOTCONN
#ifdef ESHUTDOWN
    {ESHUTDOWN, 10058},     // WSAESHUTDOWN
#endif
    {ETIMEDOUT, 10060},     // WSAETIMEDOUT
    {ECONNREFUSED, 10061},  // WSAECONNREFUSED
#ifdef EHOSTDOWN
    {EHOSTDOWN, 10064},     // WSAEHOSTDOWN
#endif
    {EHOSTUNREACH, 10065},  // WSAEHOSTUNREACH
};

constexpr bool RowsAreSound() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    std::int32_t code = kRows[i].windowsCode;
    if (code <= 0 || (code & kUnmappedErrnoFlag) != 0) return false;
    if (code >= 100 && code <= 106) return false;  // the program's own codes
    for (std::size_t k = i + 1; k < std::size(kRows); ++k) {
      if (kRows[k].errnoValue == kRows[i].errnoValue) return false;
    }
  }
  return true;
}
static_assert(RowsAreSound(), "each errno once, each code a Windows code of its own range");

}  // namespace

std::span<const SystemErrorRow> SystemErrorTable() { return kRows; }

std::int32_t WindowsErrorCode(int errnoValue) {
  for (const SystemErrorRow& row : kRows) {
    if (row.errnoValue == errnoValue) return row.windowsCode;
  }
  return kUnmappedErrnoFlag | errnoValue;
}

}  // namespace prumer
