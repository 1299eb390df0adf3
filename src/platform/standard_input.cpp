#include "platform/standard_input.h"

#include <optional>

namespace prumer {

namespace {

// In static storage from the start, and empty until the first read: the
// process may end from a fault handler before any read, with nothing to
// give back.
constinit std::optional<ReadAhead> standardInput;

}  // namespace

ReadAhead& StandardInputReadAhead(Handle handle) {
  if (!standardInput) standardInput.emplace(StandardInputSystem(), handle);
  return *standardInput;
}

ReadOutcome ReadStandardInput(Handle handle, void* buffer, std::int32_t size) {
  return StandardInputReadAhead(handle).Read(buffer, size);
}

void GiveBackUnusedInput() {
  if (standardInput) standardInput->GiveBackUnused();
}

}  // namespace prumer
