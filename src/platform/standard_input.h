// Standard input's read-ahead, the same on every system: one per process,
// made when the input stream opens, over the backend's system calls
// (Platform::StandardInputSystem), filling the stream's own storage.
#pragma once

#include "platform/input_cursor.h"
#include "platform/platform.h"
#include "platform/read_ahead.h"

namespace prumer {

// Starts reading standard input through handle into the cursor's storage;
// a new one replaces the last. The system is asked for nothing yet.
void OpenStandardInput(Handle handle, InputCursor& cursor);
// ReadAhead::Fill of standard input's read-ahead.
ReadOutcome FillStandardInput();
// ReadAhead::GiveBack of it, if one was opened; safe in the ending handler.
void GiveBackStandardInput();

}  // namespace prumer
