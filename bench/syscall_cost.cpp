// The host's cost of one system call, so that whole-program figures from
// different hosts can be read side by side: the median of five rounds of
// 10^6 getppid calls, made through syscall() so no library cache answers them.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

int main() {
  constexpr int kCalls = 1000000;
  double rounds[5];
  for (double& microseconds : rounds) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) syscall(SYS_getppid);
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    microseconds = took.count() / kCalls;
  }
  std::sort(rounds, rounds + 5);
  std::printf("%.3f\n", rounds[2]);
  return 0;
}
