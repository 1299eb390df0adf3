#include "platform/posix/ending_signals.h"

#include <signal.h>

#include <atomic>
#include <csignal>

#include "platform/platform.h"

namespace prumer {

namespace {

// Every signal whose default action ends the process, except KILL (no
// handler), the faults (their own handler reports them) and PIPE and XFSZ
// (ignored: the write fails instead). Real-time signals are added at run time.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTRAP,   SIGABRT, SIGUSR1, SIGUSR2, SIGALRM,
                                  SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#if defined(SIGSTKFLT)
                                  SIGSTKFLT,
#endif
#if defined(SIGPWR)
                                  SIGPWR,
#endif
};

// The signals given a handler; empty until the input is first read ahead.
sigset_t endings;

// The hold is kept by the program, not by the signal mask, so that holding
// costs no system call: a signal that comes while held is only noted, and
// taken when the hold is released. Written by the main thread and its
// handler alone.
volatile std::sig_atomic_t holding = 0;
volatile std::sig_atomic_t heldSignal = 0;

void GiveBackAndEnd(int signal) {
  if (holding != 0) {
    heldSignal = signal;
    return;
  }
  NativePlatform().GiveBackUnused();
  // Blocked while this handler runs, the signal raised again takes its
  // default action as the handler returns.
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
}

void Catch(int signal) {
  struct sigaction old{};
  // A signal the process was started with ignored stays ignored.
  if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  sigaddset(&endings, signal);
}

}  // namespace

// Only once the input is read ahead is there anything to give back.
void GiveBackOnEndingSignals() {
  static bool done = false;
  if (done) return;
  done = true;
  sigemptyset(&endings);
  for (int s : kEndingSignals) Catch(s);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) Catch(s);
#endif
  struct sigaction action{};
  action.sa_handler = GiveBackAndEnd;
  action.sa_mask = endings;  // one giving back at a time
  action.sa_flags = SA_RESTART;
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&endings, s) == 1) sigaction(s, &action, nullptr);
  }
}

void HoldEndingSignals() {
  holding = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void ReleaseEndingSignals() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  holding = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // One that came while held: a signal from now on is handled at once, so
  // this one is handled here, as if it came now.
  if (int signal = heldSignal; signal != 0) {
    heldSignal = 0;
    GiveBackAndEnd(signal);
  }
}

}  // namespace prumer
