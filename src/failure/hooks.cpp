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
bool installed = false;
// The object raised last stays referenced: it lives until the run ends.
TObject* lastRaised = nullptr;
}  // namespace

void InstallHooks() {
  if (outOfMemory == nullptr) outOfMemory = new EOutOfMemory(u"Out of memory");
  if (invalidPointer == nullptr) invalidPointer = new EInvalidPointer(u"Invalid pointer operation");
  SetErrorHook(ErrorHook);
  SetExitHook(RemoveHooks);
  installed = true;
}

void RemoveHooks() {
  SetErrorHook(nullptr);
  SetExitHook(nullptr);
  installed = false;
}

bool HooksInstalled() { return installed; }

EOutOfMemory* OutOfMemoryObject() { return outOfMemory; }
EInvalidPointer* InvalidPointerObject() { return invalidPointer; }

void ErrorHook(int kind, const void* location) {
  TObject* object;
  if (kind == kErrorIo) {
    std::int32_t code = TakeIoResult();
    auto message = IoErrorMessage(code);
    object = new (std::nothrow) EInOutError(message.View(), code);
  } else if (kind == kErrorOutOfMemory) {
    object = outOfMemory;
  } else if (kind == kErrorInvalidPointer) {
    object = invalidPointer;
  } else {
    void* storage = ::operator new(kExceptionStorageSize, std::nothrow);
    object = storage != nullptr ? MakeErrorKindObject(kind, storage) : nullptr;
  }
  if (object == nullptr) object = outOfMemory;
  lastRaised = object;
  throw Raised{object, location};
}

}  // namespace prumer
