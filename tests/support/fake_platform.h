// An in-memory platform: scripted input, refusable handles, failing calls, a log of writes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/read_ahead.h"
#include "support/scripted_input.h"

namespace prumer::testing {

// What ExitProcess throws, so a test can watch the run end.
struct ProcessExit {
  int code;
};

class FakePlatform final : public Platform {
 public:
  using InputStep = testing::InputStep;
  struct WriteCall {
    Handle handle;
    std::string bytes;
  };

  // Scripting. Standard input is scripted one way (scripted_input.h):
  // steps that plain reads answer (AddInput), or content that is read ahead
  // as a file or a pipe. Taken as it stands when the stream opens.
  InputScript input;
  std::map<StdHandleId, bool> missing;                 // no such handle
  std::map<StdHandleId, HandleKind> kinds;             // default: Other
  std::map<Handle, std::int32_t> writeErrors;          // every write to it fails with the code
  // Called inside each write, once it is logged: a test looks at the
  // program's state at that moment.
  std::function<void(Handle)> onWrite;

  // Observations.
  std::vector<WriteCall> writes;
  std::vector<Handle> closed;
  int handleRequests = 0;
  int givenBack = 0;  // calls of GiveBackUnused

  static Handle HandleOf(StdHandleId id) { return 10 + static_cast<int>(id); }
  void AddInput(const std::string& bytes) { input.steps.push_back({bytes}); }
  // The scripted input under standard input's stream, made when it opens.
  ScriptedInput& StandardInput();
  // Where standard input stands once what was read ahead is given back.
  std::size_t PositionGivenBack();
  // Everything written to one standard handle, joined.
  std::string Written(StdHandleId id) const;

  bool GetStdHandle(StdHandleId which, Handle& handle) override;
  HandleKind GetFileType(Handle handle) override;
  ReadAheadSystem& StandardInputSystem() override { return StandardInput(); }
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

 private:
  std::optional<ScriptedInput> standardInput_;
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
