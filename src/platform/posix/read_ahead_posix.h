// Standard input through the read-ahead: the POSIX system calls under it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace prumer {

// A plain read of a descriptor, as for every other handle.
ReadOutcome ReadDescriptor(int fd, void* buffer, std::int32_t size);

ReadOutcome ReadStandardInput(void* buffer, std::int32_t size);
// Before the process ends: the input is left where plain reads of the sizes
// asked would have left it.
void SettleStandardInput();

}  // namespace prumer
