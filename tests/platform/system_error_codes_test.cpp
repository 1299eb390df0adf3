// The errno translation against the Windows system error codes as documented.
#include <gtest/gtest.h>

#include <errno.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "platform/posix/system_error_codes.h"

namespace prumer {
namespace {

struct Documented {
  const char* name;  // of the errno; also the test's name
  int errnoValue;
  std::int32_t code;
};

void PrintTo(const Documented& d, std::ostream* os) { *os << d.name; }

// The values from the Win32 list of system error codes (the Windows Sockets
// codes from its list of socket errors), written out on their own.
const Documented kDocumented[] = {
    {"EISDIR", EISDIR, 1},              // ERROR_INVALID_FUNCTION
    {"EPERM", EPERM, 5},                // ERROR_ACCESS_DENIED
    {"EACCES", EACCES, 5},              // ERROR_ACCESS_DENIED
    {"EBADF", EBADF, 6},                // ERROR_INVALID_HANDLE
    {"ENOMEM", ENOMEM, 8},              // ERROR_NOT_ENOUGH_MEMORY
    {"EROFS", EROFS, 19},               // ERROR_WRITE_PROTECT
    {"ENODEV", ENODEV, 20},             // ERROR_BAD_UNIT
    {"EBADMSG", EBADMSG, 23},           // ERROR_CRC
    {"ETXTBSY", ETXTBSY, 32},           // ERROR_SHARING_VIOLATION
    {"ENOLCK", ENOLCK, 36},             // ERROR_SHARING_BUFFER_EXCEEDED
    {"EOPNOTSUPP", EOPNOTSUPP, 50},     // ERROR_NOT_SUPPORTED
#if ENOTSUP != EOPNOTSUPP
    {"ENOTSUP", ENOTSUP, 50},           // ERROR_NOT_SUPPORTED
#endif
#ifdef EREMOTEIO
    {"EREMOTEIO", EREMOTEIO, 59},       // ERROR_UNEXP_NET_ERR
#endif
    {"EINVAL", EINVAL, 87},             // ERROR_INVALID_PARAMETER
    {"ENOSPC", ENOSPC, 112},            // ERROR_DISK_FULL
    {"ENOSYS", ENOSYS, 120},            // ERROR_CALL_NOT_IMPLEMENTED
    {"ESPIPE", ESPIPE, 132},            // ERROR_SEEK_ON_DEVICE
    {"EFBIG", EFBIG, 223},              // ERROR_FILE_TOO_LARGE
    {"EPIPE", EPIPE, 232},              // ERROR_NO_DATA
    {"EOVERFLOW", EOVERFLOW, 534},      // ERROR_ARITHMETIC_OVERFLOW
    {"ECANCELED", ECANCELED, 995},      // ERROR_OPERATION_ABORTED
    {"EFAULT", EFAULT, 998},            // ERROR_NOACCESS
    {"ESTALE", ESTALE, 1006},           // ERROR_FILE_INVALID
#ifdef ENOMEDIUM
    {"ENOMEDIUM", ENOMEDIUM, 1112},     // ERROR_NO_MEDIA_IN_DRIVE
#endif
    {"EIO", EIO, 1117},                 // ERROR_IO_DEVICE
    {"EDEADLK", EDEADLK, 1131},         // ERROR_POSSIBLE_DEADLOCK
    {"ENXIO", ENXIO, 1167},             // ERROR_DEVICE_NOT_CONNECTED
    {"EDQUOT", EDQUOT, 1295},           // ERROR_DISK_QUOTA_EXCEEDED
#ifdef EUCLEAN
    {"EUCLEAN", EUCLEAN, 1392},         // ERROR_FILE_CORRUPT
#endif
    {"EDESTADDRREQ", EDESTADDRREQ, 10039},  // WSAEDESTADDRREQ
    {"EMSGSIZE", EMSGSIZE, 10040},          // WSAEMSGSIZE
    {"ENETDOWN", ENETDOWN, 10050},          // WSAENETDOWN
    {"ENETUNREACH", ENETUNREACH, 10051},    // WSAENETUNREACH
    {"ENETRESET", ENETRESET, 10052},        // WSAENETRESET
    {"ECONNABORTED", ECONNABORTED, 10053},  // WSAECONNABORTED
    {"ECONNRESET", ECONNRESET, 10054},      // WSAECONNRESET
    {"ENOBUFS", ENOBUFS, 10055},            // WSAENOBUFS
    {"ENOTCONN", ENOTCONN, 10057},          // WSAENOTCONN
#ifdef ESHUTDOWN
    {"ESHUTDOWN", ESHUTDOWN, 10058},        // WSAESHUTDOWN
#endif
    {"ETIMEDOUT", ETIMEDOUT, 10060},        // WSAETIMEDOUT
    {"ECONNREFUSED", ECONNREFUSED, 10061},  // WSAECONNREFUSED
#ifdef EHOSTDOWN
    {"EHOSTDOWN", EHOSTDOWN, 10064},        // WSAEHOSTDOWN
#endif
    {"EHOSTUNREACH", EHOSTUNREACH, 10065},  // WSAEHOSTUNREACH
};

class DocumentedCodeTest : public ::testing::TestWithParam<Documented> {};

TEST_P(DocumentedCodeTest, IsTheWindowsCodeForTheSameCondition) {
  EXPECT_EQ(WindowsErrorCode(GetParam().errnoValue), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Errno, DocumentedCodeTest, ::testing::ValuesIn(kDocumented),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SystemErrorTable, HoldsExactlyTheDocumentedRows) {
  std::set<int> documented;
  for (const Documented& d : kDocumented) documented.insert(d.errnoValue);
  std::set<int> table;
  for (const SystemErrorRow& row : SystemErrorTable()) {
    EXPECT_TRUE(table.insert(row.errnoValue).second) << "errno " << row.errnoValue << " twice";
    EXPECT_EQ(documented.count(row.errnoValue), 1u) << "errno " << row.errnoValue << " has no documented case";
  }
  EXPECT_EQ(table, documented);
}

// Conditions that a read or write never reports through the table: they are
// neither read and write failures nor Windows conditions of their own.
TEST(UnmappedErrno, CarriesTheApplicationBitAndTheErrno) {
  for (int e : {ENOENT, ESRCH, E2BIG, ECHILD, EEXIST, ENOTDIR, ENFILE, EMFILE, ENOTTY, EDOM, ERANGE, EILSEQ}) {
    EXPECT_EQ(WindowsErrorCode(e), 0x20000000 | e) << "errno " << e;
  }
}

TEST(UnmappedErrno, NeverReadsAsSuccessOrAsAnotherCode) {
  // The codes with a message or meaning of their own in the program.
  const std::set<std::int32_t> own = {2, 3, 4, 5, 100, 101, 104, 105, 106};
  std::set<int> mapped;
  for (const SystemErrorRow& row : SystemErrorTable()) mapped.insert(row.errnoValue);
  for (int e = 0; e < 4096; ++e) {
    std::int32_t code = WindowsErrorCode(e);
    EXPECT_NE(code, 0) << "errno " << e;
    if (mapped.count(e) != 0) {
      EXPECT_EQ(code & 0x20000000, 0) << "errno " << e;
      continue;
    }
    EXPECT_EQ(code & 0x20000000, 0x20000000) << "errno " << e;
    EXPECT_EQ(code & ~0x20000000, e);
    EXPECT_EQ(own.count(code), 0u) << "errno " << e;
  }
}

}  // namespace
}  // namespace prumer
