/*
 * Copies a message into the exception's own array, silently cut at kMessageMax units.
 */
#include "failure/exceptions.h"

namespace prumer {

Exception::Exception(std::u16string_view message) : message_{}, length_(0) {
  for (char16_t c : message) {
    if (length_ == kMessageMax) break;
    message_[length_++] = c;
  }
}

}  // namespace prumer
