// Standard input through the read-ahead, the same on every system: one
// read-ahead per process, made when the standard input handle is first
// read or asked for its read-ahead, over the backend's system calls. A
// backend supplies IsStandardInput and StandardInputSystem and nothing
// else.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/read_ahead.h"

namespace prumer {

// Backend: whether a handle is the process's standard input.
bool IsStandardInput(Handle handle);
// Backend: the system calls under standard input's read-ahead, in static storage.
ReadAheadSystem& StandardInputSystem();

// The native platform's Read of standard input.
ReadOutcome ReadStandardInput(Handle handle, void* buffer, std::int32_t size);
// The native platform's ReadAheadOf standard input.
ReadAhead& StandardInputReadAhead(Handle handle);
// The native platform's GiveBackUnused.
void GiveBackUnusedInput();

}  // namespace prumer
