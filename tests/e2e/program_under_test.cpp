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

namespace {

bool UnderQemu() { return Env("PRUMER_E2E_LAUNCHER", "").find("qemu") != std::string::npos; }

// What a fault report can say differs by processor and by qemu-user; each
// such fact is decided here, with its reason.
PlatformFacts LinuxFacts() {
  PlatformFacts facts{
      .module = "prumer",
      .injectorModule = "fault_injector",
      .systemModule = "libc.so.6",
      .windows = false,
      .emulated = UnderQemu(),
      .accessKindUnknown = "",
      .dataAddressGrain = 1,
      .noX87Faults = "",
      .pointerDigits = static_cast<int>(sizeof(void*) * 2),
      .noOutputHandle = 105,
      .noInputHandle = 104,
      .diskFull = 112,        // ERROR_DISK_FULL
      .brokenPipe = 232,      // ERROR_NO_DATA
      .fileTooLarge = 223,    // ERROR_FILE_TOO_LARGE
      .directoryInput = 1,    // ERROR_INVALID_FUNCTION
      .hungUpTerminal = 1117  // ERROR_IO_DEVICE
  };
#if defined(__i386__)
  // 32-bit x86 enters the kernel through __kernel_vsyscall in the vDSO, so a
  // signal raised by a system call is located there. qemu-i386 maps no vDSO,
  // and the C library then traps from its own entry in the dynamic loader.
  facts.systemModule = facts.emulated ? "ld-linux.so.2" : "linux-gate.so.1";
#endif
#if defined(__i386__) || defined(__x86_64__)
  if (facts.emulated) {
    facts.noX87Faults = "qemu-user gives an unmasked x87 exception its masked result and raises no SIGFPE";
  }
#endif
#if defined(__x86_64__) || defined(__i386__)
  // The page fault's error code is in the context, under qemu-user too.
#elif defined(__aarch64__) || defined(__arm__) || defined(__powerpc64__)
  if (facts.emulated) facts.accessKindUnknown = "qemu-user passes no fault syndrome to the handler";
#else
  facts.accessKindUnknown = "the signal context of this architecture does not say";
#endif
#if defined(__s390x__)
  // The processor gives the page of a faulting access, not its byte; so do
  // the kernel and qemu-user.
  facts.dataAddressGrain = 4096;
#endif
  return facts;
}

}  // namespace

// The Linux facts hold the codes that Windows documents for each case;
// the Windows facts hold what the program meets under Wine where that
// differs, noted beside each.
const PlatformFacts& Facts() {
  static const PlatformFacts linux = LinuxFacts();
  static const PlatformFacts windows{
      .module = "prumer.exe",
      .injectorModule = "fault_injector.exe",
      .systemModule = "kernelbase.dll",
      .windows = true,
      .emulated = false,
      .accessKindUnknown = "",
      .dataAddressGrain = 1,
      .noX87Faults = "",
      .pointerDigits = 8,
      // Wine gives the closed descriptors handles that fail on use, where a
      // bare Windows console has none (105 and 104).
      .noOutputHandle = 6,  // ERROR_INVALID_HANDLE
      .noInputHandle = 1,   // ERROR_INVALID_FUNCTION
      .diskFull = 112,
      .brokenPipe = 233,    // Wine; Windows documents 232, ERROR_NO_DATA
      .fileTooLarge = 31,   // Wine's ERROR_GEN_FAILURE for EFBIG
      .directoryInput = 1,
      .hungUpTerminal = 21  // Wine's ERROR_NOT_READY for EIO
  };
  static const PlatformFacts windows64 = [] {
    PlatformFacts facts = windows;
    facts.pointerDigits = 16;
    return facts;
  }();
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
