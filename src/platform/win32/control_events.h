// The console's control events that end the process: Ctrl+C, Ctrl+Break and
// the console's closing. Once standard input is read ahead, each gives back
// the unused input first, then ends the process as Windows ends it on
// Ctrl+C (STATUS_CONTROL_C_EXIT).
#pragma once

#include <windows.h>

namespace prumer {

// Called, on the thread that reads standard input, when the input turns
// out to be read ahead; later calls do nothing.
void GiveBackOnControlEvents();

// Between the two, the handler waits: the read-ahead's block and the input's
// own position change together.
void HoldControlEvents();
void ReleaseControlEvents();

// The handler's work, which runs on a thread of its own: stops the reading
// thread where it is, so that it moves no counter, and gives the input
// back. True for the events that end the process; the reading thread then
// stays stopped.
bool GiveBackForControlEvent(DWORD event);

}  // namespace prumer
