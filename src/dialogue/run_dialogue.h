// The whole averaging dialogue: prompt, collection, report line, final wait.
#pragma once

#include <cstdint>

namespace prumer {

extern double Average;
extern std::int64_t ValueCount;

// Runs the dialogue on the console streams; returns after the final wait
// with the output handed over. Failures leave as exceptions.
void RunDialogue();

}  // namespace prumer
