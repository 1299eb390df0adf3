// Standard input's stream, the same on every system: one per process, in
// static storage from the start, opened on the first read over the
// backend's system calls (Platform::StandardInputSystem).
#pragma once

#include "platform/input_stream.h"

namespace prumer {

extern InputStream StdIn;

// InputStream::GiveBack of it; safe in the ending handler, also before it opens.
void GiveBackStandardInput();

}  // namespace prumer
