// An in-memory platform: scripted input, refusable handles, failing calls, a log of writes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/read_ahead.h"

namespace prumer::testing {

// What ExitProcess throws, so a test can watch the run end.
struct ProcessExit {
  int code;
};

class FakePlatform final : public Platform {
 public:
  struct InputStep {
    std::string bytes;        // delivered by one read (at most the asked size; the rest stays)
    std::int32_t error = 0;   // a read that fails with this code instead
    bool brokenPipe = false;
  };
  struct WriteCall {
    Handle handle;
    std::string bytes;
  };

  // Scripting.
  std::deque<InputStep> input;
  std::map<StdHandleId, bool> missing;                 // no such handle
  std::map<StdHandleId, HandleKind> kinds;             // default: Other
  std::map<Handle, std::int32_t> writeErrors;          // every write to it fails with the code
  // Standard input through this read-ahead instead of input: it answers
  // Read of the input handle and, unless told not to, lends to reading in place.
  ReadAhead* readAhead = nullptr;
  bool lendInPlace = true;
  // Called inside each write, once it is logged: a test looks at the
  // program's state at that moment.
  std::function<void(Handle)> onWrite;

  // Observations.
  std::vector<WriteCall> writes;
  std::vector<Handle> closed;
  int reads = 0;
  int handleRequests = 0;
  int givenBack = 0;  // calls of GiveBackUnused

  static Handle HandleOf(StdHandleId id) { return 10 + static_cast<int>(id); }
  void AddInput(const std::string& bytes) { input.push_back({bytes}); }
  // Everything written to one standard handle, joined.
  std::string Written(StdHandleId id) const;

  bool GetStdHandle(StdHandleId which, Handle& handle) override;
  HandleKind GetFileType(Handle handle) override;
  ReadOutcome Read(Handle handle, void* buffer, std::int32_t size) override;
  ReadAhead* ReadAheadOf(Handle handle) override {
    return handle == HandleOf(StdHandleId::Input) && lendInPlace ? readAhead : nullptr;
  }
  std::int32_t Write(Handle handle, const void* data, std::int32_t size) override;
  void CloseHandle(Handle handle) override { closed.push_back(handle); }
  std::uint32_t GetACP() override { return 1252; }
  std::uint32_t OemCodePage() override { return 850; }
  std::int32_t ToCodePage(std::uint32_t codePage, const char16_t* text, std::int32_t length, char* out,
                          std::int32_t capacity) override;
  ModuleInfo FindModule(const void* address) override;
  ModuleInfo OwnModule() override;
  void InstallFaultHandler(FaultCallback) override {}
  void GiveBackUnused() override { ++givenBack; }
  [[noreturn]] void ExitProcess(int code) override { throw ProcessExit{code}; }

  // FindModule answers for addresses in [moduleStart, moduleStart + moduleSize).
  std::uintptr_t moduleStart = 0x400000;
  std::uintptr_t moduleSize = 0x100000;
  std::uintptr_t moduleLinkBase = 0x400000;  // where it was linked to start
};

// Installs a fresh fake and resets the console streams for each test.
class FakePlatformScope {
 public:
  FakePlatformScope();
  ~FakePlatformScope();
  FakePlatform& operator*() { return fake_; }
  FakePlatform* operator->() { return &fake_; }

 private:
  FakePlatform fake_;
};

}  // namespace prumer::testing
