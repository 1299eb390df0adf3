#include "failure/hooks.h"

#include <new>

#include "console/console_hooks.h"
#include "console/io_result.h"
#include "failure/error_kinds.h"
#include "failure/io_messages.h"

namespace prumer {

namespace {
EOutOfMemory* outOfMemory = nullptr;
EInvalidPointer* invalidPointer = nullptr;
// The object raised last stays referenced until the run ends; a newer one
// replaces it, since the older one is then no longer reported.
TObject* lastRaised = nullptr;

void Keep(TObject* object) {
  if (lastRaised != nullptr && lastRaised != outOfMemory && lastRaised != invalidPointer) {
    lastRaised->~TObject();
    ::operator delete(lastRaised);
  }
  lastRaised = object;
}
}  // namespace

TObject* MakeInOutError(std::int32_t code) {
  static_assert(sizeof(EInOutError) <= kExceptionStorageSize);
  void* storage = ::operator new(kExceptionStorageSize, std::nothrow);
  if (storage == nullptr) return outOfMemory;
  auto message = IoErrorMessage(code);
  TObject* object = new (storage) EInOutError(message.View(), code);
  Keep(object);
  return object;
}

void InstallHooks() {
  if (outOfMemory == nullptr) outOfMemory = new EOutOfMemory(u"Out of memory");
  if (invalidPointer == nullptr) invalidPointer = new EInvalidPointer(u"Invalid pointer operation");
  SetErrorHook(ErrorHook);
  SetExitHook(RemoveHooks);
}

void RemoveHooks() {
  SetErrorHook(nullptr);
  SetExitHook(nullptr);
}

EOutOfMemory* OutOfMemoryObject() { return outOfMemory; }
EInvalidPointer* InvalidPointerObject() { return invalidPointer; }

void ErrorHook(int kind, const void* location) {
  TObject* object;
  if (kind == kErrorIo) {
    object = MakeInOutError(TakeIoResult());
  } else if (kind == kErrorOutOfMemory) {
    object = outOfMemory;
  } else if (kind == kErrorInvalidPointer) {
    object = invalidPointer;
  } else {
    void* storage = ::operator new(kExceptionStorageSize, std::nothrow);
    object = storage != nullptr ? MakeErrorKindObject(kind, storage) : outOfMemory;
    Keep(object);
  }
  throw Raised{object, location};
}

}  // namespace prumer
