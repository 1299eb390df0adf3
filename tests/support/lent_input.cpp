#include "support/lent_input.h"

#include <utility>

namespace prumer::testing {

namespace {

InputScript Script(std::string content, bool pipe, std::int32_t peekCapacity) {
  InputScript s;
  s.content = std::move(content);
  s.pipe = pipe;
  s.peekCapacity = peekCapacity;
  return s;
}

}  // namespace

LentInput::LentInput(FakePlatform& fake, std::string content, bool pipe, std::int32_t blockSize,
                     std::int32_t peekCapacity)
    : fake_(fake),
      script_(Script(std::move(content), pipe, peekCapacity)),
      input_(script_),
      readAhead_(input_, 0, blockSize) {
  fake_.readAhead = &readAhead_;
}

LentInput::~LentInput() { fake_.readAhead = nullptr; }

std::size_t LentInput::PositionGivenBack() {
  readAhead_.GiveBackUnused();
  return input_.Position();
}

}  // namespace prumer::testing
