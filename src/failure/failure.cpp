/*
 * Each recorder overwrites RunFailure through Start, then adds the fields and text that its kind
 * of failure has. Nothing here raises or reports: the caller does that once the record is filled.
 * A second failure therefore replaces the first, message included.
 */
#include "failure/failure.h"

#include "console/console_hooks.h"
#include "failure/error_kinds.h"
#include "failure/io_messages.h"

namespace prumer {

Failure RunFailure{};

namespace {

// Clears what an earlier failure left; the message is then empty.
Failure& Start(int kind, const void* location) {
  RunFailure.kind = kind;
  RunFailure.message.Clear();
  RunFailure.code = 0;
  RunFailure.fault = FaultRecord{};
  RunFailure.location = location;
  return RunFailure;
}

}  // namespace

void RecordError(int kind, const void* location) {
  Start(kind, location).message.Append(ErrorKindInfo(kind).message);
}

void RecordIoError(std::int32_t code, const void* location) {
  Failure& failure = Start(kErrorIo, location);
  failure.code = code;
  // The returned text is a temporary that lives until the end of this statement, so its view must
  // be copied here and not kept.
  failure.message.Append(IoErrorMessage(code).View());
}

void RecordFault(const FaultRecord& record) {
  int kind = ErrorKindOfStatus(record.statusCode);
  Failure& failure = Start(kind, record.codeAddress);
  failure.fault = record;
  TextBuilder<kMessageMax>& text = failure.message;
  if (kind == kErrorAccessViolation) {
    const auto codeAddress = reinterpret_cast<std::uintptr_t>(record.codeAddress);
    // Two hex digits per byte: with 8-byte pointers, address 0x10 is written as 0000000000000010.
    constexpr int kPointerDigits = static_cast<int>(sizeof(void*) * 2);
    ModuleInfo module = CurrentPlatform().FindModule(record.codeAddress);
    text.AppendAscii("Access violation at address ");
    text.AppendHex(codeAddress, kPointerDigits);
    // A code address outside every module, as after a jump through a bad pointer, leaves this
    // clause out.
    if (module.found) {
      text.AppendAscii(" in module '");
      text.Append(std::u16string_view(module.name, static_cast<std::size_t>(module.nameLength)));
      text.AppendAscii("'");
    }
    text.AppendAscii(". ");
    text.AppendAscii(record.params[0] == 0 ? "Read" : "Write");
    text.AppendAscii(" of address ");
    text.AppendHex(record.params[1], kPointerDigits);
  } else if (kind == kErrorExternalException) {
    text.AppendAscii("External exception ");
    text.AppendHex(record.statusCode, 0);
  } else {
    text.Append(ErrorKindInfo(kind).message);
  }
}

}  // namespace prumer
