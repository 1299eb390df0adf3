// Test-only program: runs the failure route of the product around a chosen fault.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cfloat>
#include <cstring>
#include <new>

#include "console/text_stream.h"
#include "failure/last_chance.h"

namespace {

const char* chosen = "";

// Sends this thread a signal that looks like a processor fault of the given code.
void SignalSelf(int signal, int code) {
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  info.si_signo = signal;
  info.si_code = code;
  syscall(SYS_rt_tgsigqueueinfo, getpid(), static_cast<pid_t>(syscall(SYS_gettid)), signal, &info);
}

int Recurse(int depth) {
  volatile char block[4096];
  block[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + block[0];
}

void Body() {
  // Pending output must reach standard output before the report.
  prumer::WriteText(prumer::StdOut, u"before");
  if (std::strcmp(chosen, "segv-read") == 0) {
    volatile int* p = reinterpret_cast<int*>(0x10);
    (void)*p;
  } else if (std::strcmp(chosen, "segv-write") == 0) {
    volatile int* p = reinterpret_cast<int*>(0x10);
    *p = 1;
  } else if (std::strcmp(chosen, "stack-overflow") == 0) {
    Recurse(0);
#if defined(__i386__) || defined(__x86_64__)
  } else if (std::strcmp(chosen, "x87-overflow") == 0) {
    volatile long double big = LDBL_MAX;
    volatile long double product = big * 2;  // the run's control word leaves overflow unmasked
    (void)product;
  } else if (std::strcmp(chosen, "integer-divide") == 0) {
    volatile int zero = 0, numerator = 7;
    volatile int q = numerator / zero;
    (void)q;
#endif
  } else if (std::strcmp(chosen, "fpe-overflow") == 0) {
    SignalSelf(SIGFPE, FPE_FLTOVF);
  } else if (std::strcmp(chosen, "fpe-divide") == 0) {
    SignalSelf(SIGFPE, FPE_FLTDIV);
  } else if (std::strcmp(chosen, "fpe-invalid") == 0) {
    SignalSelf(SIGFPE, FPE_FLTINV);
  } else if (std::strcmp(chosen, "fpe-underflow") == 0) {
    SignalSelf(SIGFPE, FPE_FLTUND);
  } else if (std::strcmp(chosen, "fpe-inexact") == 0) {
    SignalSelf(SIGFPE, FPE_FLTRES);
  } else if (std::strcmp(chosen, "fpe-subscript") == 0) {
    SignalSelf(SIGFPE, FPE_FLTSUB);
  } else if (std::strcmp(chosen, "fpe-intdiv") == 0) {
    SignalSelf(SIGFPE, FPE_INTDIV);
  } else if (std::strcmp(chosen, "fpe-intovf") == 0) {
    SignalSelf(SIGFPE, FPE_INTOVF);
  } else if (std::strcmp(chosen, "ill") == 0) {
    SignalSelf(SIGILL, ILL_PRVOPC);
  } else if (std::strcmp(chosen, "out-of-memory") == 0) {
    throw std::bad_alloc();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) chosen = argv[1];
  prumer::RunGuarded(Body);
}
