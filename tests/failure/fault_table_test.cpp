// From a system fault record to an exception object.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "failure/error_kinds.h"
#include "support/fake_platform.h"

namespace prumer {
namespace {

std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += static_cast<char>(c);
  return out;
}

struct StatusCase {
  std::uint32_t status;
  int kind;
  std::string className;
  std::string message;
  std::string base;  // nearest base below EExternal that the class must have
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.className; }

class StatusTest : public ::testing::TestWithParam<StatusCase> {};

bool HasBase(TObject* object, const std::string& base) {
  if (base == "EMathError") return dynamic_cast<EMathError*>(object) != nullptr;
  if (base == "EIntError") return dynamic_cast<EIntError*>(object) != nullptr;
  return dynamic_cast<EExternal*>(object) != nullptr;
}

TEST_P(StatusTest, MapsToKindClassAndMessage) {
  testing::FakePlatformScope fake;
  const StatusCase& c = GetParam();
  EXPECT_EQ(ErrorKindOfStatus(c.status), c.kind);
  alignas(std::max_align_t) unsigned char storage[kExceptionStorageSize];
  FaultRecord record{c.status, reinterpret_cast<const void*>(0x401000), {0, 0}};
  Exception* e = BuildFaultException(record, storage);
  EXPECT_EQ(e->ClassName(), c.className);
  EXPECT_EQ(Narrow(e->Message()), c.message);
  EXPECT_TRUE(HasBase(e, c.base));
  auto* external = dynamic_cast<EExternal*>(e);
  ASSERT_NE(external, nullptr);
  EXPECT_EQ(external->record.statusCode, c.status);
  e->~Exception();
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StatusTest,
    ::testing::Values(
        StatusCase{0xC000008D, 9, "EUnderflow", "Floating point underflow", "EMathError"},
        StatusCase{0xC000008E, 7, "EZeroDivide", "Floating point division by zero", "EMathError"},
        StatusCase{0xC000008F, 6, "EInvalidOp", "Invalid floating point operation", "EMathError"},
        StatusCase{0xC0000090, 6, "EInvalidOp", "Invalid floating point operation", "EMathError"},
        StatusCase{0xC0000091, 8, "EOverflow", "Floating point overflow", "EMathError"},
        StatusCase{0xC0000092, 6, "EInvalidOp", "Invalid floating point operation", "EMathError"},
        StatusCase{0xC0000093, 9, "EUnderflow", "Floating point underflow", "EMathError"},
        StatusCase{0xC0000094, 3, "EDivByZero", "Division by zero", "EIntError"},
        StatusCase{0xC0000095, 5, "EIntOverflow", "Integer overflow", "EIntError"},
        StatusCase{0xC000008C, 4, "ERangeError", "Range check error", "EIntError"},
        StatusCase{0xC0000096, 12, "EPrivilege", "Privileged instruction", "EExternal"},
        StatusCase{0xC00000FD, 14, "EStackOverflow", "Stack overflow", "EExternal"},
        StatusCase{0xC000013A, 13, "EControlC", "Control-C hit", "EExternal"},
        StatusCase{0xC000001D, 22, "EExternalException", "External exception C000001D", "EExternal"},
        StatusCase{0x00000010, 22, "EExternalException", "External exception 10", "EExternal"}),
    // Several codes share a class, so the code leads the name.
    [](const auto& info) {
      std::string name(8, '0');
      std::uint32_t code = info.param.status;
      for (int i = 7; i >= 0; --i, code >>= 4) name[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[code & 15];
      return name + "_" + info.param.className;
    });

TEST(BuildFaultException, AccessViolationNamesModuleAccessAndAddress) {
  testing::FakePlatformScope fake;
  alignas(std::max_align_t) unsigned char storage[kExceptionStorageSize];
  constexpr int digits = static_cast<int>(sizeof(void*) * 2);
  auto hex = [](std::uintptr_t v) {
    std::string s(digits, '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[v & 15];
    return s;
  };
  FaultRecord inModule{0xC0000005, reinterpret_cast<const void*>(0x401234), {1, 0x10}};
  Exception* e = BuildFaultException(inModule, storage);
  EXPECT_STREQ(e->ClassName(), "EAccessViolation");
  EXPECT_EQ(Narrow(e->Message()), "Access violation at address " + hex(0x401234) +
                                      " in module 'prumer.exe'. Write of address " + hex(0x10));
  e->~Exception();
  FaultRecord nowhere{0xC0000005, reinterpret_cast<const void*>(0x10), {0, 0xABC}};
  e = BuildFaultException(nowhere, storage);
  EXPECT_EQ(Narrow(e->Message()), "Access violation at address " + hex(0x10) + ". Read of address " + hex(0xABC));
  e->~Exception();
}

TEST(ErrorKinds, TableRowsHaveTheirClasses) {
  alignas(std::max_align_t) unsigned char storage[kExceptionStorageSize];
  for (int kind = kFirstTableKind; kind <= kLastTableKind; ++kind) {
    Exception* e = MakeErrorKindObject(kind, storage);
    EXPECT_STREQ(e->ClassName(), ErrorKindInfo(kind).className) << kind;
    e->~Exception();
  }
}

}  // namespace
}  // namespace prumer
