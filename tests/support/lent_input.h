// Standard input of the fake platform scripted as a file or a pipe, read
// ahead as the native platforms read one: in small blocks, and for a pipe
// in copies of an odd size, so that block ends fall anywhere in the text.
#pragma once

#include <cstdint>
#include <string>

#include "support/fake_platform.h"
#include "support/scripted_input.h"

namespace prumer::testing {

class LentInput {
 public:
  LentInput(FakePlatform& fake, std::string content, bool pipe, std::int32_t blockSize,
            std::int32_t peekCapacity = kInputBlock);
  ~LentInput();
  LentInput(const LentInput&) = delete;
  LentInput& operator=(const LentInput&) = delete;

  // Where the input stands once what was read ahead is given back.
  std::size_t PositionGivenBack();

 private:
  FakePlatform& fake_;
  InputScript script_;
  ScriptedInput input_;
};

}  // namespace prumer::testing
