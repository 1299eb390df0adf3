// The error kinds: the class and message of each, and the kind of each
// status code of a system fault.
#pragma once

#include <cstdint>
#include <string_view>

namespace prumer {

constexpr int kLastErrorKind = 26;

// What the report names for a kind of 0 to kLastErrorKind: the class, and
// the message, empty where the kind has no text of its own.
struct ErrorKindRow {
  const char* className;
  std::u16string_view message;
};
ErrorKindRow ErrorKindInfo(int kind);

// The status code of a system fault, mapped to an error kind.
int ErrorKindOfStatus(std::uint32_t statusCode);

}  // namespace prumer
