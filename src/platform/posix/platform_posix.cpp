// POSIX backend: file descriptors 0-2, errno as the system error code, signals as faults.
#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/posix/fault_signals.h"
#include "platform/posix/file_name_text.h"
#include "platform/posix/read_ahead_posix.h"
#include "platform/posix/read_write.h"
#include "platform/standard_input.h"
#include "platform/status_codes.h"

namespace prumer {

namespace {

constexpr std::uint32_t kUtf8CodePage = 65001;

void CopyBaseName(const char* path, ModuleInfo& info) {
  const char* base = std::strrchr(path, '/');
  base = base != nullptr ? base + 1 : path;
  info.nameLength = DecodeFileName(base, info.name, kModuleNameMax);
  info.name[info.nameLength] = 0;
}

void ExecutablePath(char* path, std::size_t capacity) {
  ssize_t n = readlink("/proc/self/exe", path, capacity - 1);
  path[n > 0 ? n : 0] = '\0';
}

struct ModuleSearch {
  std::uintptr_t address;
  bool found;
  std::uintptr_t imageStart;
  std::uintptr_t linkBase;
  char path[4096];
};

int VisitModule(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<ModuleSearch*>(data);
  std::uintptr_t lowest = UINTPTR_MAX;
  bool holds = false;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    if (ph.p_vaddr - ph.p_offset < lowest) lowest = ph.p_vaddr - ph.p_offset;
    if (search->address >= start && search->address < start + ph.p_memsz) holds = true;
  }
  if (!holds) return 0;
  search->found = true;
  // dlpi_addr is how far the loader moved the image from where it was
  // linked: 0 for a program loaded at its fixed address.
  search->imageStart = info->dlpi_addr + lowest;
  search->linkBase = lowest;
  const char* name = info->dlpi_name;
  if (name == nullptr || name[0] == '\0') {
    ExecutablePath(search->path, sizeof search->path);  // the main program has no name of its own here
  } else {
    std::strncpy(search->path, name, sizeof search->path - 1);
    search->path[sizeof search->path - 1] = '\0';
  }
  return 1;
}

// Fault delivery. The handler runs on its own stack so a stack overflow can
// still be reported.
FaultCallback faultCallback = nullptr;
std::uintptr_t stackLow = 0;
alignas(16) unsigned char alternateStack[1 << 16];

// The instruction that faulted, where the signal context keeps it. On an
// architecture not named here the report says "at" a null address and names
// no module, but it is still made.
const void* CodeAddress(void* context) {
  const auto& mc = static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
  return reinterpret_cast<const void*>(mc.gregs[REG_RIP]);
#elif defined(__i386__)
  return reinterpret_cast<const void*>(mc.gregs[REG_EIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<const void*>(mc.pc);
#elif defined(__arm__)
  return reinterpret_cast<const void*>(mc.arm_pc);
#elif defined(__powerpc64__)
  constexpr int kNip = 32;  // PT_NIP: the saved registers are the kernel's pt_regs
  return reinterpret_cast<const void*>(mc.gp_regs[kNip]);
#elif defined(__s390x__)
  return reinterpret_cast<const void*>(mc.psw.addr);
#elif defined(__riscv)
  return reinterpret_cast<const void*>(mc.__gregs[REG_PC]);
#elif defined(__mips__)
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(mc.pc));
#else
  (void)mc;
  return nullptr;
#endif
}

// Whether a faulting access was a write. Where the context carries no such
// bit (s390x, riscv64, mips64el, and any architecture not named here) every
// access counts as a read, as the manual page says.
bool IsWrite(void* context) {
  const auto& mc = static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__) || defined(__i386__)
  return (mc.gregs[REG_ERR] & 2) != 0;
#elif defined(__aarch64__)
  // The kernel appends records to the context; the one tagged "ESR" holds the
  // fault syndrome, whose bit 6 (WnR) is set for a write.
  struct Record {
    std::uint32_t magic;
    std::uint32_t size;
    std::uint64_t value;
  };
  constexpr std::uint32_t kEsrMagic = 0x45535201;
  const auto& area = mc.__reserved;
  for (std::size_t offset = 0; offset + sizeof(Record) <= sizeof area;) {
    Record record;
    std::memcpy(&record, reinterpret_cast<const unsigned char*>(area) + offset, sizeof record);
    if (record.magic == 0 || record.size == 0) break;
    if (record.magic == kEsrMagic) return (record.value & (1u << 6)) != 0;
    offset += record.size;
  }
  return false;
#elif defined(__arm__)
  // The kernel passes the fault status register on; bit 11 (WnR) marks a write.
  return (mc.error_code & (1u << 11)) != 0;
#elif defined(__powerpc64__)
  constexpr int kDsisr = 42;  // PT_DSISR
  constexpr unsigned long kStore = 0x02000000;  // DSISR_ISSTORE
  return (mc.gp_regs[kDsisr] & kStore) != 0;
#else
  (void)mc;
  return false;
#endif
}

void OnFault(int signal, siginfo_t* info, void* context) {
  if (!RaisedBySystem(info->si_code)) {
    // Sent by a process: its default action ends the program, as it would
    // any program. Raised again, it takes effect when this handler returns
    // at the latest.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  FaultRecord record{0, CodeAddress(context), {0, 0}};
  auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  switch (signal) {
    case SIGFPE: record.statusCode = ArithmeticFaultStatus(info->si_code); break;
    case SIGILL: record.statusCode = IllegalInstructionStatus(info->si_code); break;
    default:
      // A fault just below the lowest stack address is the stack running out.
      if (stackLow != 0 && address < stackLow + 65536 && address + (1u << 20) >= stackLow) {
        record.statusCode = status::kStackOverflow;
      } else {
        record.statusCode = status::kAccessViolation;
        record.params[0] = IsWrite(context) ? 1 : 0;
        record.params[1] = address;
      }
  }
  faultCallback(record);
}

constinit PosixReadAheadSystem standardInputSystem;

class PosixPlatform final : public Platform {
 public:
  bool GetStdHandle(StdHandleId which, Handle& handle) override {
    int fd = which == StdHandleId::Input ? 0 : which == StdHandleId::Output ? 1 : 2;
    if (fcntl(fd, F_GETFD) == -1) return false;  // a closed descriptor is no handle
    handle = fd;
    return true;
  }

  HandleKind GetFileType(Handle handle) override {
    struct stat st;
    if (fstat(static_cast<int>(handle), &st) != 0) return HandleKind::Unknown;
    if (S_ISCHR(st.st_mode)) return HandleKind::CharDevice;
    if (S_ISREG(st.st_mode)) return HandleKind::File;
    if (S_ISFIFO(st.st_mode)) return HandleKind::Pipe;
    return HandleKind::Other;
  }

  ReadAheadSystem& StandardInputSystem() override { return standardInputSystem; }

  std::int32_t Write(Handle handle, const void* data, std::int32_t size) override {
    return WriteDescriptor(static_cast<int>(handle), data, size);
  }

  void CloseHandle(Handle handle) override { close(static_cast<int>(handle)); }

  // The write then fails with EPIPE or EFBIG.
  void KeepFailedWritesAsErrors() override {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
  }

  std::uint32_t GetACP() override { return kUtf8CodePage; }

  std::uint32_t OemCodePage() override { return kUtf8CodePage; }

  std::int32_t ToCodePage(std::uint32_t, const char16_t* text, std::int32_t length, char* out,
                          std::int32_t capacity) override {
    // UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < length; ++i) {
      std::uint32_t c = text[i];
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
        ++i;
      } else if (c >= 0xD800 && c < 0xE000) {
        c = 0xFFFD;
      }
      char bytes[4];
      int count;
      if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
        count = 1;
      } else if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        count = 2;
      } else if (c < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        count = 3;
      } else {
        bytes[0] = static_cast<char>(0xF0 | (c >> 18));
        bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
        count = 4;
      }
      if (n + count > capacity) return 0;
      for (int k = 0; k < count; ++k) out[n++] = bytes[k];
    }
    return n;
  }

  ModuleInfo FindModule(const void* address) override {
    static ModuleSearch search;  // large; the report path must not grow the stack much
    search.address = reinterpret_cast<std::uintptr_t>(address);
    search.found = false;
    ModuleInfo info{};
    if (address != nullptr) dl_iterate_phdr(VisitModule, &search);
    if (!search.found) return info;
    info.found = true;
    info.imageStart = search.imageStart;
    info.linkBase = search.linkBase;
    CopyBaseName(search.path, info);
    return info;
  }

  ModuleInfo OwnModule() override {
    static char path[4096];
    ExecutablePath(path, sizeof path);
    ModuleInfo info{};
    CopyBaseName(path, info);
    return info;
  }

  void InstallFaultHandler(FaultCallback callback) override {
    faultCallback = callback;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* low = nullptr;
      std::size_t size = 0;
      if (pthread_attr_getstack(&attr, &low, &size) == 0) stackLow = reinterpret_cast<std::uintptr_t>(low);
      pthread_attr_destroy(&attr);
    }
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_sigaction = OnFault;
    action.sa_flags = static_cast<int>(SA_SIGINFO | SA_ONSTACK | SA_RESETHAND);  // a fault in the report itself ends the process
    sigemptyset(&action.sa_mask);
    for (int s : {SIGFPE, SIGSEGV, SIGBUS, SIGILL}) sigaction(s, &action, nullptr);
  }

  void GiveBackUnused() override { GiveBackStandardInput(); }

  [[noreturn]] void ExitProcess(int code) override { _exit(code); }
};

// In static storage from the start: a signal handler reaches it.
constinit PosixPlatform platform;

}  // namespace

Platform& NativePlatform() { return platform; }

}  // namespace prumer
