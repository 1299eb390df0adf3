// The narrow operating-system layer: every system call of the program goes through it.
#pragma once

#include <cstdint>

namespace prumer {

using Handle = std::intptr_t;

class ReadAheadSystem;

enum class StdHandleId { Input, Output, Error };

// What a handle is: the one list for the console streams and the
// read-ahead of standard input alike.
enum class HandleKind {
  CharDevice,  // a terminal or another character device
  File,        // a regular (disk) file
  Pipe,        // a pipe or FIFO
  Other,       // any other kind the system names
  Unknown,     // the system cannot tell
};

struct ReadOutcome {
  std::int32_t count;  // bytes that arrived; 0 is the end of input
  std::int32_t error;  // 0, or a Windows system error code (the POSIX backend translates errno)
  bool brokenPipe;     // the writing end has gone: the stream treats it as the end
};

constexpr int kModuleNameMax = 260;

struct ModuleInfo {
  bool found;                  // false: no loaded module holds the address
  std::uintptr_t imageStart;
  // Where the image was linked to start: its link-time addresses are
  // linkBase plus the offset from imageStart. Loaded at its preferred base,
  // the two are equal.
  std::uintptr_t linkBase;
  char16_t name[kModuleNameMax + 1];  // file name without directory
  int nameLength;
};

// A processor or system fault, in the shape of the system's exception record.
struct FaultRecord {
  std::uint32_t statusCode;
  const void* codeAddress;
  std::uintptr_t params[2];
};

// Called on the faulting thread; never returns.
using FaultCallback = void (*)(const FaultRecord& record);

class Platform {
 public:
  virtual ~Platform() = default;
  // False when the process has no such handle.
  virtual bool GetStdHandle(StdHandleId which, Handle& handle) = 0;
  virtual HandleKind GetFileType(Handle handle) = 0;
  // The system calls under standard input's read-ahead (standard_input.h),
  // the one way the program reads.
  virtual ReadAheadSystem& StandardInputSystem() = 0;
  // 0, or a Windows system error code, as for a read.
  virtual std::int32_t Write(Handle handle, const void* data, std::int32_t size) = 0;
  virtual void CloseHandle(Handle handle) = 0;
  // A write to a pipe without a reader, or past the file-size limit, must
  // fail with an error code like any other write, not end the process by a
  // signal. Start-up step.
  virtual void KeepFailedWritesAsErrors() {}
  // The ANSI code page, read once when the console streams start up.
  virtual std::uint32_t GetACP() = 0;
  // Converts UTF-16 text; returns the number of bytes, 0 on failure.
  virtual std::int32_t ToCodePage(std::uint32_t codePage, const char16_t* text, std::int32_t length, char* out,
                                  std::int32_t capacity) = 0;
  virtual std::uint32_t OemCodePage() = 0;
  // Finds the loaded module whose image holds the address.
  virtual ModuleInfo FindModule(const void* address) = 0;
  // The program's own file name, without directory.
  virtual ModuleInfo OwnModule() = 0;
  virtual void InstallFaultHandler(FaultCallback callback) = 0;
  // Gives back what standard input read ahead and did not hand out: whoever
  // reads the input next finds it where plain reads of the sizes asked
  // would have left it. The end of the run, the POSIX build's ending
  // signals and the Windows build's console control events call it;
  // reading may go on after it.
  virtual void GiveBackUnused() = 0;
  // Ends the process at once: what is unused is given back first, by the caller.
  [[noreturn]] virtual void ExitProcess(int code) = 0;
};

// The backend in force; tests put a fake in its place.
Platform& CurrentPlatform();
void UsePlatform(Platform* platform);  // nullptr restores the native one

Platform& NativePlatform();

}  // namespace prumer
