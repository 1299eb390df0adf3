// The failure reporting hooks: installed after the console streams start, removed before they close.
#pragma once

#include <cstdint>

#include "failure/exceptions.h"

namespace prumer {

// Makes the two memory-failure objects and installs the error and exit hooks.
// False, with nothing installed, when the objects cannot be made: memory
// that short may leave no room for an exception either.
bool InstallHooks();
void RemoveHooks();

// The objects made at installation, raised again for every memory failure.
EOutOfMemory* OutOfMemoryObject();
EInvalidPointer* InvalidPointerObject();

// An EInOutError for the code, with its message; the out-of-memory object
// when there is no room for it.
TObject* MakeInOutError(std::int32_t code);

// The error hook: turns a run-time failure into an exception object and
// raises it at the location. The program's only throw.
[[noreturn]] void ErrorHook(int kind, const void* location);

}  // namespace prumer
