// Test-only program: runs the failure route of the product around a chosen fault.
#include <cfloat>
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

#if defined(_WIN32)
// The system's own exception for each synthesized fault.
void Synthesize(DWORD status) { RaiseException(status, 0, 0, nullptr); }
#define FAULT(linuxSignal, linuxCode, windowsStatus) Synthesize(windowsStatus)
#else
// Sends this thread a signal that looks like a processor fault of the given code.
void SignalSelf(int signal, int code) {
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  info.si_signo = signal;
  info.si_code = code;
  syscall(SYS_rt_tgsigqueueinfo, getpid(), static_cast<pid_t>(syscall(SYS_gettid)), signal, &info);
}
#define FAULT(linuxSignal, linuxCode, windowsStatus) SignalSelf(linuxSignal, linuxCode)
#endif

int Recurse(int depth) {
  volatile char block[4096];
  block[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + block[0];
}

// A real division fault, kept from the undefined-behaviour checker.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("undefined")))
#endif
int Divide(int numerator, int divisor) { return numerator / divisor; }

bool Is(const char* name) { return std::strcmp(chosen, name) == 0; }

void Body() {
  // Pending output must reach standard output before the report.
  prumer::WriteText(prumer::StdOut, u"before");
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
  } else if (Is("fpe-overflow")) {
    FAULT(SIGFPE, FPE_FLTOVF, STATUS_FLOAT_OVERFLOW);
  } else if (Is("fpe-divide")) {
    FAULT(SIGFPE, FPE_FLTDIV, STATUS_FLOAT_DIVIDE_BY_ZERO);
  } else if (Is("fpe-invalid")) {
    FAULT(SIGFPE, FPE_FLTINV, STATUS_FLOAT_INVALID_OPERATION);
  } else if (Is("fpe-underflow")) {
    FAULT(SIGFPE, FPE_FLTUND, STATUS_FLOAT_UNDERFLOW);
  } else if (Is("fpe-inexact")) {
    FAULT(SIGFPE, FPE_FLTRES, STATUS_FLOAT_INEXACT_RESULT);
  } else if (Is("fpe-subscript")) {
    FAULT(SIGFPE, FPE_FLTSUB, STATUS_ARRAY_BOUNDS_EXCEEDED);
  } else if (Is("fpe-intdiv")) {
    FAULT(SIGFPE, FPE_INTDIV, STATUS_INTEGER_DIVIDE_BY_ZERO);
  } else if (Is("fpe-intovf")) {
    FAULT(SIGFPE, FPE_INTOVF, STATUS_INTEGER_OVERFLOW);
  } else if (Is("ill")) {
    FAULT(SIGILL, ILL_PRVOPC, STATUS_PRIVILEGED_INSTRUCTION);
#if defined(_WIN32)
  } else if (Is("external")) {
    Synthesize(0xC000001D);
#endif
  } else if (Is("out-of-memory")) {
    throw std::bad_alloc();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) chosen = argv[1];
  prumer::RunGuarded(Body);
}
