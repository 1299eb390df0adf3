// The floor the input rule sets: read standard input 128 bytes at a time and count the lines.
#include <unistd.h>

#include <cstdio>

int main() {
  unsigned char buffer[128];
  long lines = 0;
  for (;;) {
    ssize_t n = read(0, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
  }
  std::printf("%ld\n", lines);
  return 0;
}
