#include "failure/error_kinds.h"

#include "failure/text_builder.h"
#include "platform/status_codes.h"

namespace prumer {

namespace {

template <class T>
Exception* Make(void* storage, std::u16string_view message) {
  static_assert(sizeof(T) <= kExceptionStorageSize);
  return new (storage) T(message);
}

template <class T>
constexpr ErrorKindRow Row(std::u16string_view message) {
  return {T::kClassName, message, &Make<T>};
}

// One row per kind, from kind 3 on. Kinds 10, 15 to 21 and 23 to 26 cannot
// be reached by this program and carry no text of their own.
constexpr ErrorKindRow kRows[] = {
    Row<EDivByZero>(u"Division by zero"),                     // 3
    Row<ERangeError>(u"Range check error"),                   // 4
    Row<EIntOverflow>(u"Integer overflow"),                   // 5
    Row<EInvalidOp>(u"Invalid floating point operation"),     // 6
    Row<EZeroDivide>(u"Floating point division by zero"),     // 7
    Row<EOverflow>(u"Floating point overflow"),               // 8
    Row<EUnderflow>(u"Floating point underflow"),             // 9
    Row<EInvalidCast>(u""),                                   // 10
    Row<EAccessViolation>(u"Access violation"),               // 11
    Row<EPrivilege>(u"Privileged instruction"),               // 12
    Row<EControlC>(u"Control-C hit"),                         // 13
    Row<EStackOverflow>(u"Stack overflow"),                   // 14
    Row<EVariantError>(u""),                                  // 15
    Row<EVariantError>(u""),                                  // 16
    Row<EVariantError>(u""),                                  // 17
    Row<EVariantError>(u""),                                  // 18
    Row<EVariantError>(u""),                                  // 19
    Row<EVariantError>(u""),                                  // 20
    Row<EAssertionFailed>(u""),                               // 21
    Row<EExternalException>(u"External exception %x"),        // 22
    Row<EIntfCastError>(u""),                                 // 23
    Row<ESafecallException>(u""),                             // 24
    Row<EMonitorLockException>(u""),                          // 25
    Row<ENoMonitorSupportException>(u""),                     // 26
};
static_assert(sizeof kRows / sizeof kRows[0] == kLastTableKind - kFirstTableKind + 1);
static_assert(kRows[kKindOverflow - kFirstTableKind].make == &Make<EOverflow>);
static_assert(kRows[kKindExternalException - kFirstTableKind].make == &Make<EExternalException>);

struct StatusRow {
  std::uint32_t status;
  int kind;
};
// Denormal operand and inexact result have no class of their own.
constexpr StatusRow kStatusRows[] = {
    {status::kFloatDenormalOperand, kKindUnderflow},
    {status::kFloatDivideByZero, kKindZeroDivide},
    {status::kFloatInexactResult, kKindInvalidOp},
    {status::kFloatInvalidOperation, kKindInvalidOp},
    {status::kFloatOverflow, kKindOverflow},
    {status::kFloatStackCheck, kKindInvalidOp},
    {status::kFloatUnderflow, kKindUnderflow},
    {status::kIntegerDivideByZero, kKindDivByZero},
    {status::kIntegerOverflow, kKindIntOverflow},
    {status::kAccessViolation, kKindAccessViolation},
    {status::kArrayBoundsExceeded, kKindRangeError},
    {status::kPrivilegedInstruction, kKindPrivilege},
    {status::kStackOverflow, kKindStackOverflow},
    {status::kControlCExit, kKindControlC},
};

}  // namespace

ErrorKindRow ErrorKindInfo(int kind) { return kRows[kind - kFirstTableKind]; }

Exception* MakeErrorKindObject(int kind, void* storage) {
  ErrorKindRow row = ErrorKindInfo(kind);
  return row.make(storage, row.message);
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
  return object;
}

}  // namespace prumer
