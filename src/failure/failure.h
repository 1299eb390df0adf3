// A failure as data: everything its report says, in one record.
#pragma once

#include <cstdint>

#include "failure/text_builder.h"
#include "platform/platform.h"

namespace prumer {

// As long as the whole report: a longer message could not be shown.
constexpr int kMessageMax = 1024;

struct Failure {
  int kind;  // the error kind, whose row names the class
  TextBuilder<kMessageMax> message;
  std::int32_t code;     // an I/O error's I/O result code; 0 for other kinds
  FaultRecord fault;     // a fault's record from the system; zeros otherwise
  const void* location;  // where the failure is deemed to have happened
};

// The run's one failure. Each raise fills it anew in place, without the
// heap: a fault may arrive with the heap in an unknown state. The report
// reads it.
extern Failure RunFailure;

// What the program's one throw raises; the failure itself is RunFailure.
struct Raised {};

// A kind with its table's message.
void RecordError(int kind, const void* location);
// An I/O error with the message for its code.
void RecordIoError(std::int32_t code, const void* location);
// A system fault: the kind of its status code, a message for it, the
// record kept, and the record's code address as location.
void RecordFault(const FaultRecord& record);

}  // namespace prumer
