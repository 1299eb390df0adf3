// File names are bytes here; reports hold UTF-16 text. The bytes are taken as
// UTF-8, the file-system encoding, and decoded once.
#pragma once

#include <string_view>

namespace prumer {

// Decodes bytes into out, at most capacity code units; a character that no
// longer fits ends the text, so a surrogate pair is never split. Each
// ill-formed part (the longest start of a sequence that cannot be completed,
// or a byte that starts none) becomes one U+FFFD. Returns the units written.
int DecodeFileName(std::string_view bytes, char16_t* out, int capacity);

}  // namespace prumer
