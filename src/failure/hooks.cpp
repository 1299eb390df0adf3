#include "failure/hooks.h"

#include <cstdlib>
#include <new>

#include "console/console_hooks.h"
#include "console/io_result.h"
#include "failure/error_kinds.h"
#include "failure/io_messages.h"

namespace prumer {

namespace {

// Straight from the C heap: the library's non-throwing new may throw and
// catch inside, and with memory that short the throw itself cannot be made.
void* ObjectStorage() { return std::malloc(kExceptionStorageSize); }

template <class T>
T* MakeObject(std::u16string_view message) {
  static_assert(sizeof(T) <= kExceptionStorageSize);
  void* storage = ObjectStorage();
  return storage != nullptr ? new (storage) T(message) : nullptr;
}

EOutOfMemory* outOfMemory = nullptr;
EInvalidPointer* invalidPointer = nullptr;
// The object raised last stays referenced until the run ends; a newer one
// replaces it, since the older one is then no longer reported.
TObject* lastRaised = nullptr;

void Keep(TObject* object) {
  if (lastRaised != nullptr && lastRaised != outOfMemory && lastRaised != invalidPointer) {
    lastRaised->~TObject();
    std::free(lastRaised);
  }
  lastRaised = object;
}
}  // namespace

TObject* MakeInOutError(std::int32_t code) {
  static_assert(sizeof(EInOutError) <= kExceptionStorageSize);
  void* storage = ObjectStorage();
  if (storage == nullptr) return outOfMemory;
  auto message = IoErrorMessage(code);
  TObject* object = new (storage) EInOutError(message.View(), code);
  Keep(object);
  return object;
}

bool InstallHooks() {
  if (outOfMemory == nullptr) outOfMemory = MakeObject<EOutOfMemory>(u"Out of memory");
  if (invalidPointer == nullptr) invalidPointer = MakeObject<EInvalidPointer>(u"Invalid pointer operation");
  if (outOfMemory == nullptr || invalidPointer == nullptr) return false;
  SetErrorHook(ErrorHook);
  SetExitHook(RemoveHooks);
  return true;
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
    void* storage = ObjectStorage();
    object = storage != nullptr ? MakeErrorKindObject(kind, storage) : outOfMemory;
    Keep(object);
  }
  throw Raised{object, location};
}

}  // namespace prumer
