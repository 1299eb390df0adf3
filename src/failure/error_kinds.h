// Error kinds: the class and message for each run-time failure, and turning a
// system fault record into an exception object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "console/console_hooks.h"
#include "failure/exceptions.h"
#include "platform/platform.h"

namespace prumer {

constexpr int kFirstTableKind = 3;
constexpr int kLastTableKind = 26;

// The kinds the program gives a name: those a status code maps to, and
// overflow, which the console raises by the number it shares with this table.
enum TableKind : int {
  kKindDivByZero = 3,
  kKindRangeError = 4,
  kKindIntOverflow = 5,
  kKindInvalidOp = 6,
  kKindZeroDivide = 7,
  kKindOverflow = kErrorOverflow,
  kKindUnderflow = 9,
  kKindAccessViolation = 11,
  kKindPrivilege = 12,
  kKindControlC = 13,
  kKindStackOverflow = 14,
  kKindExternalException = 22,
};

// Enough room for any class of the table, for building an object in place.
constexpr std::size_t kExceptionStorageSize = sizeof(EExternal) + 64;

// The class and message of a kind of 3 to 26, and how to build its object;
// message empty where the program has no text for it.
struct ErrorKindRow {
  const char* className;
  std::u16string_view message;
  Exception* (*make)(void* storage, std::u16string_view message);
};
ErrorKindRow ErrorKindInfo(int kind);

// Builds the table's object for a kind in storage.
Exception* MakeErrorKindObject(int kind, void* storage);

// The status code of a system fault, mapped to an error kind.
int ErrorKindOfStatus(std::uint32_t statusCode);

// Builds the fault exception for a record in storage; keeps the record in it.
Exception* BuildFaultException(const FaultRecord& record, void* storage);

}  // namespace prumer
