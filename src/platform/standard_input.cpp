#include "platform/standard_input.h"

#include <optional>

namespace prumer {

namespace {

// In static storage from the start, and empty until the stream opens: the
// process may end from a fault handler before any read, with nothing to
// give back.
constinit std::optional<ReadAhead> standardInput;

}  // namespace

void OpenStandardInput(Handle handle, InputCursor& cursor) {
  standardInput.emplace(CurrentPlatform().StandardInputSystem(), handle, cursor);
}

ReadOutcome FillStandardInput() { return standardInput->Fill(); }

void GiveBackStandardInput() {
  if (standardInput) standardInput->GiveBack();
}

}  // namespace prumer
