// The failure reporting hooks: installed after the console streams start, removed before they close.
#pragma once

namespace prumer {

// Installs the error and exit hooks. False, with nothing installed, when
// the heap is exhausted already: see hooks.cpp.
bool InstallHooks();
void RemoveHooks();

// The error hook: records a run-time failure of the kind at the location
// and raises it. The program's only throw.
[[noreturn]] void ErrorHook(int kind, const void* location);

}  // namespace prumer
