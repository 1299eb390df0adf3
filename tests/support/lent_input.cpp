/*
 * Puts a scripted file or pipe under the fake platform's standard input for the lifetime of one
 * object, which the fake must outlive because the destructor clears the pointer set here.
 */
#include "support/lent_input.h"

#include <utility>

#include "platform/standard_input.h"

namespace prumer::testing {

namespace {

InputScript Script(std::string content, bool pipe, std::int32_t blockSize, std::int32_t peekCapacity) {
  InputScript s;
  s.content = std::move(content);
  s.pipe = pipe;
  s.blockSize = blockSize;
  s.peekCapacity = peekCapacity;
  return s;
}

}  // namespace

LentInput::LentInput(FakePlatform& fake, std::string content, bool pipe, std::int32_t blockSize,
                     std::int32_t peekCapacity)
    : fake_(fake), script_(Script(std::move(content), pipe, blockSize, peekCapacity)), input_(script_) {
  fake_.scriptedInput = &input_;
}

LentInput::~LentInput() { fake_.scriptedInput = nullptr; }

std::size_t LentInput::PositionGivenBack() {
  // Goes first, since until then the position still counts bytes read ahead but unused.
  GiveBackStandardInput();
  return input_.Position();
}

}  // namespace prumer::testing
