// Which program the end-to-end tests run, and the facts that differ by platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/run_process.h"

namespace prumer::e2e {

// The error codes are Windows system error codes on every platform.
struct PlatformFacts {
  std::string module;  // the module name the report shows
  std::string injectorModule;
  std::string systemModule;  // where a fault raised by a system call is located
  bool windows;
  bool emulated;  // run under qemu-user (PRUMER_E2E_LAUNCHER names it)
  // Empty where an access violation tells a write from a read; otherwise why
  // every access is reported as a read.
  std::string accessKindUnknown;
  // The data address of an access violation is reported rounded down to a
  // multiple of this.
  std::uintptr_t dataAddressGrain;
  // Empty where an unmasked x87 exception faults; otherwise why it does not.
  std::string noX87Faults;
  int pointerDigits;     // hexadecimal digits of an address in a message
  int noOutputHandle;    // a closed standard output
  int noInputHandle;     // a closed standard input
  int diskFull;          // a write to a full device
  int brokenPipe;        // a write to a pipe without reader
  int fileTooLarge;      // a write past the file size limit
  int directoryInput;    // a read of a directory
  int hungUpTerminal;    // a write to a terminal that has been hung up
};

// From PRUMER_E2E_PROGRAM, PRUMER_E2E_LAUNCHER and PRUMER_E2E_PLATFORM,
// defaulting to the program built beside the tests.
std::vector<std::string> ProgramCommand(const std::string& program = "");
// The test-only program that injects faults (PRUMER_E2E_FAULT_INJECTOR).
std::vector<std::string> FaultInjectorCommand();
// Drops terminal control sequences that a console layer may add around output.
std::string StripTerminalControls(const std::string& text);
const PlatformFacts& Facts();

// expected may hold "########" where 8 upper-case hexadecimal digits belong.
bool MatchesWithLocation(const std::string& actual, const std::string& expected);

// The texts of a run.
extern const std::string kPrompt;
std::string ReportLine(const std::string& mean, const std::string& count);
std::string Report(const std::string& className, const std::string& message);

}  // namespace prumer::e2e
