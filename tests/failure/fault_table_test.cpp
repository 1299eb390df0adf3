// The error kinds' classes and messages, and a system fault record made into a failure.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "console/console_hooks.h"
#include "failure/error_kinds.h"
#include "failure/failure.h"
#include "support/fake_platform.h"

namespace prumer {
namespace {

// Turns status codes and error kinds into the shared RunFailure record and checks what ends up
// there. A parameterised row goes through RecordFault or RecordError, and the test then reads
// RunFailure back and looks up the class name with ErrorKindInfo. Since RunFailure outlives a
// call, the checks must come right after the call that filled it. Messages are UTF-16 and the
// expected texts are plain strings, so they are cut to one byte per unit first, which keeps the
// text intact only for ASCII.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += static_cast<char>(c);
  return out;
}

// One row: the status goes in, the other three fields are what must come out.
struct StatusCase {
  std::uint32_t status;
  int kind;
  std::string className;
  std::string message;
};

// GoogleTest finds this overload by argument type and uses it to show the row in its output
// instead of the raw bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.className; }

class StatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusTest, MapsToKindClassAndMessage) {
  testing::FakePlatformScope fake;
  const StatusCase& c = GetParam();
  EXPECT_EQ(ErrorKindOfStatus(c.status), c.kind);
  // The code address is only carried along and compared, never read through. The two zeros are the
  // fault's parameters, which these messages do not use.
  FaultRecord record{c.status, reinterpret_cast<const void*>(0x401000), {0, 0}};
  RecordFault(record);
  EXPECT_EQ(RunFailure.kind, c.kind);
  EXPECT_EQ(ErrorKindInfo(RunFailure.kind).className, c.className);
  EXPECT_EQ(Narrow(RunFailure.message.View()), c.message);
  EXPECT_EQ(RunFailure.fault.statusCode, c.status);
  EXPECT_EQ(RunFailure.location, record.codeAddress);
}

// The last two rows are codes without an entry of their own. They end in kind 22 with the code in
// hexadecimal and no leading zeros: 0x00000010 gives "10", not "00000010".
INSTANTIATE_TEST_SUITE_P(
    Codes, StatusTest,
    ::testing::Values(
        StatusCase{0xC000008D, 9, "EUnderflow", "Floating point underflow"},
        StatusCase{0xC000008E, 7, "EZeroDivide", "Floating point division by zero"},
        StatusCase{0xC000008F, 6, "EInvalidOp", "Invalid floating point operation"},
        StatusCase{0xC0000090, 6, "EInvalidOp", "Invalid floating point operation"},
        StatusCase{0xC0000091, 8, "EOverflow", "Floating point overflow"},
        StatusCase{0xC0000092, 6, "EInvalidOp", "Invalid floating point operation"},
        StatusCase{0xC0000093, 9, "EUnderflow", "Floating point underflow"},
        StatusCase{0xC0000094, 3, "EDivByZero", "Division by zero"},
        StatusCase{0xC0000095, 5, "EIntOverflow", "Integer overflow"},
        StatusCase{0xC000008C, 4, "ERangeError", "Range check error"},
        StatusCase{0xC0000096, 12, "EPrivilege", "Privileged instruction"},
        StatusCase{0xC00000FD, 14, "EStackOverflow", "Stack overflow"},
        StatusCase{0xC000013A, 13, "EControlC", "Control-C hit"},
        StatusCase{0xC000001D, 22, "EExternalException", "External exception C000001D"},
        StatusCase{0x00000010, 22, "EExternalException", "External exception 10"}),
    // Several codes share a class, so the code leads the name.
    [](const auto& info) {
      // GoogleTest needs a different name for each row, and three rows here are EInvalidOp. The
      // digits are filled from the right, lowest four bits first, so 0x00000010 puts 0 at index 7
      // and 1 at index 6, and the rest stay '0'.
      std::string name(8, '0');
      std::uint32_t code = info.param.status;
      for (int i = 7; i >= 0; --i, code >>= 4) name[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[code & 15];
      return name + "_" + info.param.className;
    });

TEST(RecordFault, AccessViolationNamesModuleAccessAndAddress) {
  testing::FakePlatformScope fake;
  // Addresses in the message are as wide as a pointer: 8 digits in a 32-bit build, 16 in a 64-bit
  // one. The expected text is built from this width so that the test holds for both.
  constexpr int digits = static_cast<int>(sizeof(void*) * 2);
  auto hex = [](std::uintptr_t v) {
    std::string s(digits, '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[v & 15];
    return s;
  };
  // The first parameter tells the access, 1 for a write and 0 for a read; the second is the
  // address that was accessed, distinct from the address of the code.
  FaultRecord inModule{0xC0000005, reinterpret_cast<const void*>(0x401234), {1, 0x10}};
  RecordFault(inModule);
  EXPECT_STREQ(ErrorKindInfo(RunFailure.kind).className, "EAccessViolation");
  EXPECT_EQ(Narrow(RunFailure.message.View()), "Access violation at address " + hex(0x401234) +
                                                   " in module 'prumer.exe'. Write of address " + hex(0x10));
  // Address 0x10 lies in no module, so the "in module" part must vanish. Comparing the whole text
  // also shows that nothing of the previous message is left.
  FaultRecord nowhere{0xC0000005, reinterpret_cast<const void*>(0x10), {0, 0xABC}};
  RecordFault(nowhere);
  EXPECT_EQ(Narrow(RunFailure.message.View()),
            "Access violation at address " + hex(0x10) + ". Read of address " + hex(0xABC));
}

// An empty message is an expectation too: the record must then hold no text at all.
struct KindCase {
  int kind;
  std::string className;
  std::string message;
};

// Shows the number because class names repeat: kinds 15 and 20 are both EVariantError.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.kind; }

class ErrorKindTest : public ::testing::TestWithParam<KindCase> {};

// What the error hook raises for a kind: the table's class and message,
// unformatted, with nothing of an earlier failure left in the record.
TEST_P(ErrorKindTest, RecordsTheClassAndMessageOfTheKind) {
  const KindCase& c = GetParam();
  // Leaves a code and a message behind on purpose. Without this step the check for code 0 below
  // could pass on a record that had never held one.
  RecordIoError(106, nullptr);
  RecordError(c.kind, reinterpret_cast<const void*>(0x401000));
  EXPECT_EQ(RunFailure.kind, c.kind);
  EXPECT_EQ(ErrorKindInfo(c.kind).className, c.className);
  EXPECT_EQ(Narrow(RunFailure.message.View()), c.message);
  EXPECT_EQ(RunFailure.code, 0);
  EXPECT_EQ(RunFailure.location, reinterpret_cast<const void*>(0x401000));
}

// Every row at the ends of a run of kinds, and every row with a text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorKindTest,
    ::testing::Values(KindCase{kErrorOutOfMemory, "EOutOfMemory", "Out of memory"},
                      KindCase{kErrorInvalidPointer, "EInvalidPointer", "Invalid pointer operation"},
                      KindCase{3, "EDivByZero", "Division by zero"}, KindCase{4, "ERangeError", "Range check error"},
                      KindCase{5, "EIntOverflow", "Integer overflow"},
                      KindCase{6, "EInvalidOp", "Invalid floating point operation"},
                      KindCase{7, "EZeroDivide", "Floating point division by zero"},
                      KindCase{kErrorOverflow, "EOverflow", "Floating point overflow"},
                      KindCase{9, "EUnderflow", "Floating point underflow"}, KindCase{10, "EInvalidCast", ""},
                      KindCase{11, "EAccessViolation", "Access violation"},
                      KindCase{12, "EPrivilege", "Privileged instruction"}, KindCase{13, "EControlC", "Control-C hit"},
                      KindCase{14, "EStackOverflow", "Stack overflow"}, KindCase{15, "EVariantError", ""},
                      KindCase{20, "EVariantError", ""}, KindCase{21, "EAssertionFailed", ""},
                      KindCase{22, "EExternalException", "External exception %x"},
                      KindCase{23, "EIntfCastError", ""}, KindCase{24, "ESafecallException", ""},
                      KindCase{25, "EMonitorLockException", ""},
                      KindCase{kLastErrorKind, "ENoMonitorSupportException", ""}),
    [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

}  // namespace
}  // namespace prumer
