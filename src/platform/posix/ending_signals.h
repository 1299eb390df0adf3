// The signals whose default action ends the process. Once standard input is
// read ahead, each gives back the unused input first, then ends the process
// by its own default action.
#pragma once

namespace prumer {

// Called when the input turns out to be read ahead; later calls do nothing.
void GiveBackOnEndingSignals();

// Between the two, an ending signal waits: it is noted, and taken at the
// release. Neither makes a system call.
void HoldEndingSignals();
void ReleaseEndingSignals();

}  // namespace prumer
