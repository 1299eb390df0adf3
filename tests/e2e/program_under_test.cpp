#include "e2e/program_under_test.h"

#include <cstdlib>

namespace prumer::e2e {

namespace {
std::string Env(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : fallback;
}
}  // namespace

const std::string kPrompt = "Zadej hodnoty _ ukonci zapornym.\r\n";

std::vector<std::string> ProgramCommand(const std::string& program) {
  std::vector<std::string> command = SplitWords(Env("PRUMER_E2E_LAUNCHER", ""));
  command.push_back(program.empty() ? Env("PRUMER_E2E_PROGRAM", PRUMER_PROGRAM_PATH) : program);
  return command;
}

const PlatformFacts& Facts() {
  static const PlatformFacts linux{"prumer", 28, 32, 27};
  static const PlatformFacts windows{"prumer.exe", 112, 232, 112};
  return Env("PRUMER_E2E_PLATFORM", "linux") == "windows" ? windows : linux;
}

bool MatchesWithLocation(const std::string& actual, const std::string& expected) {
  if (actual.size() != expected.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected.compare(i, 8, "########") == 0) {
      for (std::size_t k = 0; k < 8; ++k) {
        char c = actual[i + k];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
      }
      i += 7;
    } else if (actual[i] != expected[i]) {
      return false;
    }
  }
  return true;
}

std::string ReportLine(const std::string& mean, const std::string& count) {
  return "Prumer je:" + mean + "Poc hodnot:" + count + "\r\n";
}

std::string Report(const std::string& className, const std::string& message) {
  return "Exception " + className + " in module " + Facts().module + " at ########.\r\n" + message + "\r\n\r\n";
}

}  // namespace prumer::e2e
