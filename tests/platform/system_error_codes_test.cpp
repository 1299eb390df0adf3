// The errno translation: the codes the documentation promises, and the
// rule for every errno without a row.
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

// The codes that the documentation promises (README, "Error codes in
// reports"); the table's other rows are its own business.
const Documented kDocumented[] = {
    {"EACCES", EACCES, 5},     // access denied
    {"ENOSPC", ENOSPC, 112},   // a full disk
    {"EFBIG", EFBIG, 223},     // a file past its size limit
    {"EPIPE", EPIPE, 232},     // a pipe whose reader has gone
    {"EIO", EIO, 1117},        // a device I/O error, a hung-up terminal
};

class DocumentedCodeTest : public ::testing::TestWithParam<Documented> {};

TEST_P(DocumentedCodeTest, IsTheWindowsCodeForTheSameCondition) {
  EXPECT_EQ(WindowsErrorCode(GetParam().errnoValue), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Errno, DocumentedCodeTest, ::testing::ValuesIn(kDocumented),
                         [](const auto& info) { return std::string(info.param.name); });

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
