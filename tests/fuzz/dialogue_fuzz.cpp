// The whole dialogue over arbitrary input: a normal report line or one of the
// two reports that input can cause, nothing else.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include "console/io_result.h"
#include "dialogue/averaging.h"
#include "failure/last_chance.h"
#include "support/fake_platform.h"

// Runs one whole dialogue per input on a fake platform and traps when the exit code and the two
// output streams do not fit together. RunGuarded's end arrives as a ProcessExit exception, whose
// code selects which stream must hold the report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace prumer;
  static const std::string prompt = "Zadej hodnoty _ ukonci zapornym.\r\n";
  // Both alternatives are 23 characters wide; neither admits a minus sign.
  static const std::regex reportLine(
      "Prumer je:( [0-9]\\.[0-9]{14}E[+-][0-9]{4}| {19}\\+Inf)Poc hodnot:[0-9]+\r\n");
  static const std::regex failure(
      "Exception (EInOutError|EOverflow) in module prumer\\.exe at [0-9A-F]{8}\\.\r\n"
      "(Invalid numeric input|Floating point overflow)\\.\r\n\r\n");

  testing::FakePlatformScope fake;
  fake->AddInput(std::string(reinterpret_cast<const char*>(data), size));
  // These globals outlive a call, and the fuzzer calls this function many times in one process.
  Average = 0.0;
  ValueCount = 0;
  // Stays -1 if no ProcessExit is thrown, which ends in the last trap.
  int exitCode = -1;
  try {
    RunGuarded(RunDialogue);
  } catch (const testing::ProcessExit& e) {
    exitCode = e.code;
  }
  std::string out = fake->Written(StdHandleId::Output);
  std::string err = fake->Written(StdHandleId::Error);
  if (exitCode == 0) {
    if (out.compare(0, prompt.size(), prompt) != 0) __builtin_trap();
    if (!std::regex_match(out.substr(prompt.size()), reportLine) || !err.empty()) __builtin_trap();
  } else if (exitCode == 1) {
    if (out != prompt || !std::regex_match(err, failure)) __builtin_trap();
  } else {
    __builtin_trap();
  }
  if (IoResult() != 0) __builtin_trap();
  return 0;
}
