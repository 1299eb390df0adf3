// Win32 backend: the standard handles, the console code pages, structured exceptions as faults.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/standard_input.h"
#include "platform/win32/read_ahead_win32.h"
#include "platform/win32/read_write.h"

namespace prumer {

namespace {

// Serves the Platform interface with direct Win32 calls, through one constant-initialized object
// that NativePlatform hands out. Handles are cast back to HANDLE at each call. Reads of standard
// input go through the read-ahead object that StandardInputSystem returns. An unhandled exception
// runs the filter that InstallFaultHandler set, which passes a reduced record to this callback.
// ExitProcess gives no input back itself, so GiveBackUnused has to come before it.
FaultCallback faultCallback = nullptr;

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* r = pointers->ExceptionRecord;
  FaultRecord record{static_cast<std::uint32_t>(r->ExceptionCode), r->ExceptionAddress, {0, 0}};
  // An access violation carries two parameters, the kind of access and the address. Absent ones
  // stay 0, further ones are dropped.
  for (DWORD i = 0; i < r->NumberParameters && i < 2; ++i) record.params[i] = r->ExceptionInformation[i];
  faultCallback(record);
  return EXCEPTION_CONTINUE_SEARCH;  // not reached: the callback ends the process
}

// Keeps what follows the last backslash: C:\bin\a.exe gives a.exe with length 5. The terminator
// may land at index kModuleNameMax, so the name needs one unit more than that.
void CopyBaseName(const wchar_t* path, ModuleInfo& info) {
  const wchar_t* base = path;
  for (const wchar_t* p = path; *p != L'\0'; ++p) {
    if (*p == L'\\') base = p + 1;
  }
  int n = 0;
  for (; base[n] != L'\0' && n < kModuleNameMax; ++n) info.name[n] = static_cast<char16_t>(base[n]);
  info.name[n] = 0;
  info.nameLength = n;
}

constinit Win32ReadAheadSystem standardInputSystem;

class Win32Platform final : public Platform {
 public:
  bool GetStdHandle(StdHandleId which, Handle& handle) override {
    DWORD id = which == StdHandleId::Input ? STD_INPUT_HANDLE
               : which == StdHandleId::Output ? STD_OUTPUT_HANDLE
                                              : STD_ERROR_HANDLE;
    HANDLE h = ::GetStdHandle(id);
    // Null means that the process has no such standard handle, the invalid value that the call
    // failed; either way the caller's handle stays untouched.
    if (h == INVALID_HANDLE_VALUE || h == nullptr) return false;
    handle = reinterpret_cast<Handle>(h);
    return true;
  }

  HandleKind GetFileType(Handle handle) override {
    switch (::GetFileType(reinterpret_cast<HANDLE>(handle))) {
      case FILE_TYPE_CHAR: return HandleKind::CharDevice;
      case FILE_TYPE_DISK: return HandleKind::File;
      case FILE_TYPE_PIPE: return HandleKind::Pipe;
      case FILE_TYPE_UNKNOWN: return HandleKind::Unknown;
      default: return HandleKind::Other;
    }
  }

  ReadAheadSystem& StandardInputSystem() override { return standardInputSystem; }

  std::int32_t Write(Handle handle, const void* data, std::int32_t size) override {
    return WriteHandle(handle, data, size);
  }

  void CloseHandle(Handle handle) override { ::CloseHandle(reinterpret_cast<HANDLE>(handle)); }

  std::uint32_t GetACP() override { return ::GetACP(); }

  // A selector that WideCharToMultiByte resolves to the current OEM page, not a page number such
  // as GetACP returns.
  std::uint32_t OemCodePage() override { return CP_OEMCP; }

  std::int32_t ToCodePage(std::uint32_t codePage, const char16_t* text, std::int32_t length, char* out,
                          std::int32_t capacity) override {
    // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
    if (length == 0) return 0;
    return ::WideCharToMultiByte(codePage, 0, reinterpret_cast<const wchar_t*>(text), length, out, capacity, nullptr,
                                 nullptr);
  }

  // For an address inside a loaded image, the allocation base is also its module handle. For heap
  // or stack memory the name lookup fails, and found stays false.
  ModuleInfo FindModule(const void* address) override {
    ModuleInfo info{};
    MEMORY_BASIC_INFORMATION memory;
    if (address == nullptr || ::VirtualQuery(address, &memory, sizeof memory) == 0) return info;
    if (memory.State != MEM_COMMIT) return info;
    wchar_t path[kModuleNameMax + 1];
    DWORD n = ::GetModuleFileNameW(static_cast<HMODULE>(memory.AllocationBase), path, kModuleNameMax + 1);
    if (n == 0) return info;
    // A path that fills the buffer gives n = kModuleNameMax + 1, one past the last index; the
    // clamp keeps the terminator inside.
    path[n < kModuleNameMax ? n : kModuleNameMax] = L'\0';
    info.found = true;
    info.imageStart = reinterpret_cast<std::uintptr_t>(memory.AllocationBase);
    info.linkBase = info.imageStart;
    // The base the image was linked for, from its own headers; the loader
    // may have put it elsewhere.
    const auto* image = static_cast<const unsigned char*>(memory.AllocationBase);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    if (dos->e_magic == IMAGE_DOS_SIGNATURE) {
      const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
      if (nt->Signature == IMAGE_NT_SIGNATURE) info.linkBase = static_cast<std::uintptr_t>(nt->OptionalHeader.ImageBase);
    }
    CopyBaseName(path, info);
    return info;
  }

  // Fills in only the name and its length; found and both bases stay zero.
  ModuleInfo OwnModule() override {
    ModuleInfo info{};
    wchar_t path[kModuleNameMax + 1];
    DWORD n = ::GetModuleFileNameW(nullptr, path, kModuleNameMax + 1);
    path[n < kModuleNameMax ? n : kModuleNameMax] = L'\0';
    CopyBaseName(path, info);
    return info;
  }

  void InstallFaultHandler(FaultCallback callback) override {
    // Stored before the filter is installed, because the filter calls it without a null check. The
    // stack guarantee below holds only for the calling thread.
    faultCallback = callback;
    // Room on the stack for the report after a stack overflow.
    ULONG guarantee = 64 * 1024;
    ::SetThreadStackGuarantee(&guarantee);
    ::SetUnhandledExceptionFilter(OnUnhandledException);
  }

  void GiveBackUnused() override { GiveBackStandardInput(); }

  // The :: matters: without it the member would call itself. A code of -1 reaches Windows as
  // 0xFFFFFFFF.
  [[noreturn]] void ExitProcess(int code) override { ::ExitProcess(static_cast<UINT>(code)); }
};

constinit Win32Platform platform;

}  // namespace

Platform& NativePlatform() { return platform; }

}  // namespace prumer
