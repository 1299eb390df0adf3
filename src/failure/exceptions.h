// The exception classes: TObject at the root, Exception with a message, and the families below it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace prumer {

class TObject {
 public:
  virtual ~TObject() = default;
  static constexpr const char* kClassName = "TObject";
  virtual const char* ClassName() const { return kClassName; }
};

class Exception : public TObject {
 public:
  // As long as the whole report: a longer message could not be shown.
  static constexpr int kMessageMax = 1024;
  explicit Exception(std::u16string_view message);
  static constexpr const char* kClassName = "Exception";
  const char* ClassName() const override { return kClassName; }
  std::u16string_view Message() const { return {message_, static_cast<std::size_t>(length_)}; }

 private:
  // A fixed array, so a fault can be turned into an object without the heap.
  char16_t message_[kMessageMax];
  int length_;
};

class EInOutError : public Exception {
 public:
  EInOutError(std::u16string_view message, std::int32_t code) : Exception(message), errorCode(code) {}
  static constexpr const char* kClassName = "EInOutError";
  const char* ClassName() const override { return kClassName; }
  std::int32_t errorCode;
};

// Faults delivered by the processor or the system keep the system's record.
class EExternal : public Exception {
 public:
  using Exception::Exception;
  static constexpr const char* kClassName = "EExternal";
  const char* ClassName() const override { return kClassName; }
  FaultRecord record{};
};

#define PRUMER_EXCEPTION_CLASS(Name, Base)                              \
  class Name : public Base {                                            \
   public:                                                              \
    using Base::Base;                                                   \
    static constexpr const char* kClassName = #Name;                    \
    const char* ClassName() const override { return kClassName; }       \
  }

PRUMER_EXCEPTION_CLASS(EHeapException, Exception);
PRUMER_EXCEPTION_CLASS(EOutOfMemory, EHeapException);
PRUMER_EXCEPTION_CLASS(EInvalidPointer, EHeapException);
PRUMER_EXCEPTION_CLASS(EMathError, EExternal);
PRUMER_EXCEPTION_CLASS(EInvalidOp, EMathError);
PRUMER_EXCEPTION_CLASS(EZeroDivide, EMathError);
PRUMER_EXCEPTION_CLASS(EOverflow, EMathError);
PRUMER_EXCEPTION_CLASS(EUnderflow, EMathError);
PRUMER_EXCEPTION_CLASS(EIntError, EExternal);
PRUMER_EXCEPTION_CLASS(EDivByZero, EIntError);
PRUMER_EXCEPTION_CLASS(ERangeError, EIntError);
PRUMER_EXCEPTION_CLASS(EIntOverflow, EIntError);
PRUMER_EXCEPTION_CLASS(EAccessViolation, EExternal);
PRUMER_EXCEPTION_CLASS(EPrivilege, EExternal);
PRUMER_EXCEPTION_CLASS(EControlC, EExternal);
PRUMER_EXCEPTION_CLASS(EStackOverflow, EExternal);
PRUMER_EXCEPTION_CLASS(EExternalException, EExternal);
// Kinds the program cannot reach; they keep their names for the error hook.
PRUMER_EXCEPTION_CLASS(EInvalidCast, Exception);
PRUMER_EXCEPTION_CLASS(EVariantError, Exception);
PRUMER_EXCEPTION_CLASS(EAssertionFailed, Exception);
PRUMER_EXCEPTION_CLASS(EIntfCastError, Exception);
PRUMER_EXCEPTION_CLASS(ESafecallException, Exception);
PRUMER_EXCEPTION_CLASS(EMonitorLockException, Exception);
PRUMER_EXCEPTION_CLASS(ENoMonitorSupportException, Exception);

#undef PRUMER_EXCEPTION_CLASS

// What the one throw of the program carries: the object and where it was raised.
struct Raised {
  TObject* object;
  const void* location;
};

}  // namespace prumer
