#include "failure/error_kinds.h"

#include "failure/text_builder.h"

namespace prumer {

namespace {

constexpr int kKindAccessViolation = 11;
constexpr int kKindExternalException = 22;

// The table indexed by kind - 3. Kinds 10, 15 to 21 and 23 to 26 cannot be
// reached by this program and carry no text of their own.
constexpr ErrorKindRow kRows[] = {
    {"EDivByZero", u"Division by zero"},
    {"ERangeError", u"Range check error"},
    {"EIntOverflow", u"Integer overflow"},
    {"EInvalidOp", u"Invalid floating point operation"},
    {"EZeroDivide", u"Floating point division by zero"},
    {"EOverflow", u"Floating point overflow"},
    {"EUnderflow", u"Floating point underflow"},
    {"EInvalidCast", u""},
    {"EAccessViolation", u"Access violation"},
    {"EPrivilege", u"Privileged instruction"},
    {"EControlC", u"Control-C hit"},
    {"EStackOverflow", u"Stack overflow"},
    {"EVariantError", u""},
    {"EVariantError", u""},
    {"EVariantError", u""},
    {"EVariantError", u""},
    {"EVariantError", u""},
    {"EVariantError", u""},
    {"EAssertionFailed", u""},
    {"EExternalException", u"External exception %x"},
    {"EIntfCastError", u""},
    {"ESafecallException", u""},
    {"EMonitorLockException", u""},
    {"ENoMonitorSupportException", u""},
};
static_assert(sizeof kRows / sizeof kRows[0] == kLastTableKind - kFirstTableKind + 1);

struct StatusRow {
  std::uint32_t status;
  int kind;
};
constexpr StatusRow kStatusRows[] = {
    {0xC000008D, 9},   // denormal operand: no class of its own
    {0xC000008E, 7},  {0xC000008F, 6},  // inexact result: no class of its own
    {0xC0000090, 6},  {0xC0000091, 8},  {0xC0000092, 6},  {0xC0000093, 9},  {0xC0000094, 3},
    {0xC0000095, 5},  {0xC0000005, 11}, {0xC000008C, 4},  {0xC0000096, 12}, {0xC00000FD, 14},
    {0xC000013A, 13},
};

template <class T>
Exception* Make(void* storage, std::u16string_view message) {
  static_assert(sizeof(T) <= kExceptionStorageSize);
  return new (storage) T(message);
}

}  // namespace

ErrorKindRow ErrorKindInfo(int kind) { return kRows[kind - kFirstTableKind]; }

Exception* MakeErrorKindObject(int kind, void* storage) {
  std::u16string_view m = ErrorKindInfo(kind).message;
  switch (kind) {
    case 3: return Make<EDivByZero>(storage, m);
    case 4: return Make<ERangeError>(storage, m);
    case 5: return Make<EIntOverflow>(storage, m);
    case 6: return Make<EInvalidOp>(storage, m);
    case 7: return Make<EZeroDivide>(storage, m);
    case 8: return Make<EOverflow>(storage, m);
    case 9: return Make<EUnderflow>(storage, m);
    case 10: return Make<EInvalidCast>(storage, m);
    case 11: return Make<EAccessViolation>(storage, m);
    case 12: return Make<EPrivilege>(storage, m);
    case 13: return Make<EControlC>(storage, m);
    case 14: return Make<EStackOverflow>(storage, m);
    case 21: return Make<EAssertionFailed>(storage, m);
    case 22: return Make<EExternalException>(storage, m);
    case 23: return Make<EIntfCastError>(storage, m);
    case 24: return Make<ESafecallException>(storage, m);
    case 25: return Make<EMonitorLockException>(storage, m);
    case 26: return Make<ENoMonitorSupportException>(storage, m);
    default: return Make<EVariantError>(storage, m);  // 15 to 20
  }
}

int ErrorKindOfStatus(std::uint32_t statusCode) {
  for (const StatusRow& row : kStatusRows) {
    if (row.status == statusCode) return row.kind;
  }
  return kKindExternalException;
}

Exception* BuildFaultException(const FaultRecord& record, void* storage) {
  int kind = ErrorKindOfStatus(record.statusCode);
  Exception* object;
  if (kind == kKindAccessViolation) {
    const auto codeAddress = reinterpret_cast<std::uintptr_t>(record.codeAddress);
    constexpr int kPointerDigits = static_cast<int>(sizeof(void*) * 2);
    ModuleInfo module = CurrentPlatform().FindModule(record.codeAddress);
    TextBuilder<Exception::kMessageMax> text;
    text.AppendAscii("Access violation at address ");
    text.AppendHex(codeAddress, kPointerDigits);
    if (module.found) {
      text.AppendAscii(" in module '");
      text.Append(std::u16string_view(module.name, static_cast<std::size_t>(module.nameLength)));
      text.AppendAscii("'");
    }
    text.AppendAscii(". ");
    text.AppendAscii(record.params[0] == 0 ? "Read" : "Write");
    text.AppendAscii(" of address ");
    text.AppendHex(record.params[1], kPointerDigits);
    object = new (storage) EAccessViolation(text.View());
  } else if (kind == kKindExternalException) {
    TextBuilder<64> text;
    text.AppendAscii("External exception ");
    text.AppendHex(record.statusCode, 0);
    object = new (storage) EExternalException(text.View());
  } else {
    object = MakeErrorKindObject(kind, storage);
  }
  // Every class a status code maps to derives from EExternal.
  auto* external = static_cast<EExternal*>(object);
  external->record = record;
  external->hasRecord = true;
  return object;
}

}  // namespace prumer
