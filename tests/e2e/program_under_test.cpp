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

std::vector<std::string> FaultInjectorCommand() {
  return ProgramCommand(Env("PRUMER_E2E_FAULT_INJECTOR", PRUMER_FAULT_INJECTOR_PATH));
}

// Linux error codes are errno values. The Windows column is what the program
// meets under Wine, whose handles for closed descriptors still exist and fail
// on use rather than being absent as on a bare Windows console.
const PlatformFacts& Facts() {
  static const PlatformFacts linux{
      "prumer", "fault_injector", "libc.so.6", false, static_cast<int>(sizeof(void*) * 2), 105, 28, 32, 27, 104};
  static const PlatformFacts windows{"prumer.exe", "fault_injector.exe", "kernelbase.dll", true, 8, 6, 112, 233, 31, 1};
  static const PlatformFacts windows64{
      "prumer.exe", "fault_injector.exe", "kernelbase.dll", true, 16, 6, 112, 233, 31, 1};
  std::string platform = Env("PRUMER_E2E_PLATFORM", "linux");
  return platform == "windows64" ? windows64 : platform == "windows" ? windows : linux;
}

std::string StripTerminalControls(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1B' && i + 1 < text.size() && text[i + 1] == '[') {
      // ESC [, parameter and intermediate bytes, then one final byte.
      i += 2;
      while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x3F) ++i;
      continue;
    }
    out += text[i];
  }
  return out;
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
