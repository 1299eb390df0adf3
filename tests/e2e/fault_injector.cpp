// Test-only program: runs the failure route of the product around a chosen fault.
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "console/text_stream.h"
#include "failure/last_chance.h"

namespace {

const char* chosen = "";

// Faults the program cannot cause on purpose are raised as the system would
// deliver them: as a structured exception with its status code on Windows,
// as a signal with its fault code sent to this thread elsewhere.
struct Synthesized {
  const char* name;
#if defined(_WIN32)
  DWORD status;
#else
  int signal;
  int code;
#endif
};

#if defined(_WIN32)
#define SYNTHESIZED(name, linuxSignal, linuxCode, windowsStatus) {name, windowsStatus}
#else
#define SYNTHESIZED(name, linuxSignal, linuxCode, windowsStatus) {name, linuxSignal, linuxCode}
#endif

const Synthesized kSynthesized[] = {
    SYNTHESIZED("fpe-overflow", SIGFPE, FPE_FLTOVF, STATUS_FLOAT_OVERFLOW),
    SYNTHESIZED("fpe-divide", SIGFPE, FPE_FLTDIV, STATUS_FLOAT_DIVIDE_BY_ZERO),
    SYNTHESIZED("fpe-invalid", SIGFPE, FPE_FLTINV, STATUS_FLOAT_INVALID_OPERATION),
    SYNTHESIZED("fpe-underflow", SIGFPE, FPE_FLTUND, STATUS_FLOAT_UNDERFLOW),
    SYNTHESIZED("fpe-inexact", SIGFPE, FPE_FLTRES, STATUS_FLOAT_INEXACT_RESULT),
    SYNTHESIZED("fpe-subscript", SIGFPE, FPE_FLTSUB, STATUS_ARRAY_BOUNDS_EXCEEDED),
    SYNTHESIZED("fpe-intdiv", SIGFPE, FPE_INTDIV, STATUS_INTEGER_DIVIDE_BY_ZERO),
    SYNTHESIZED("fpe-intovf", SIGFPE, FPE_INTOVF, STATUS_INTEGER_OVERFLOW),
    SYNTHESIZED("ill", SIGILL, ILL_PRVOPC, STATUS_PRIVILEGED_INSTRUCTION),
    SYNTHESIZED("external", SIGILL, ILL_ILLOPC, 0xC000001D),  // an illegal instruction has no class of its own
};

void Raise(const Synthesized& fault) {
#if defined(_WIN32)
  RaiseException(fault.status, 0, 0, nullptr);
#else
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  info.si_signo = fault.signal;
  info.si_code = fault.code;
  syscall(SYS_rt_tgsigqueueinfo, getpid(), static_cast<pid_t>(syscall(SYS_gettid)), fault.signal, &info);
#endif
}

// Endless on purpose: the stack overflow is the fault under test.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
int Recurse(int depth) {
  volatile char block[4096];
  block[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + block[0];
}
#pragma GCC diagnostic pop

#if defined(__i386__) || defined(__x86_64__)
// A real division fault, kept from the undefined-behaviour checker; only
// x86 raises one for an integer division by zero.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("undefined")))
#endif
int Divide(int numerator, int divisor) { return numerator / divisor; }
#endif

bool Is(const char* name) { return std::strcmp(chosen, name) == 0; }

}  // namespace

// "start-up-out-of-memory": from the start every allocation fails, the C
// heap's too. Memory that short leaves no room for an exception object
// either, so a failing allocation that would throw ends the process as the
// runtime then does. Only where the C library lets a program put its own
// allocator in front (glibc, without a sanitizer's allocator in between).
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define PRUMER_OWN_ALLOCATOR 1
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef PRUMER_OWN_ALLOCATOR
#endif
#endif
#endif

namespace {
bool noMemory = false;
}  // namespace

#if defined(PRUMER_OWN_ALLOCATOR)
constexpr bool kCanFailTheHeap = true;

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) { return noMemory ? nullptr : __libc_malloc(size); }

void* operator new(std::size_t size) {
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  if (noMemory) std::abort();
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The non-throwing forms stay the library's: they call the one above and
// catch what it throws, which is how they fail when memory runs out.
#else
constexpr bool kCanFailTheHeap = false;
#endif

namespace {

void Body() {
  // Pending output must reach standard output before the report.
  prumer::WriteText(prumer::StdOut, u"before");
  // An access to an address that no object has is the fault under test.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
  if (Is("segv-read")) {
    volatile int* p = reinterpret_cast<int*>(0x10);
    (void)*p;
  } else if (Is("segv-write")) {
    volatile int* p = reinterpret_cast<int*>(0x10);
    *p = 1;
  } else if (Is("stack-overflow")) {
    Recurse(0);
#if defined(__i386__) || defined(__x86_64__)
  } else if (Is("x87-overflow")) {
    volatile long double big = LDBL_MAX;
    volatile long double product = big * 2;  // the run's control word leaves overflow unmasked
    (void)product;
  } else if (Is("integer-divide")) {
    volatile int zero = 0, numerator = 7;
    volatile int q = Divide(numerator, zero);
    (void)q;
#endif
  } else if (Is("out-of-memory")) {
    throw std::bad_alloc();
  }
#pragma GCC diagnostic pop
  for (const Synthesized& fault : kSynthesized) {
    if (Is(fault.name)) Raise(fault);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) chosen = argv[1];
  if (Is("start-up-out-of-memory")) {
    if (!kCanFailTheHeap) {
      std::fputs("cannot fail the heap here\n", stderr);
      return 77;
    }
    noMemory = true;
  }
  prumer::RunGuarded(Body);
}
