// The strongest peer: what a performance-minded programmer writes. Standard
// input in 64 KiB read() blocks, each line converted in place to a double by
// std::from_chars, a line cut by a block end carried over to the next block.
// It sums like fgets+strtod (the first number of each line, a line without
// one as 0), so both print the same mean.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One line, without its newline: leading blanks skipped, as strtod does.
double ValueOfLine(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f')) ++p;
  if (p < end && *p == '+') ++p;  // from_chars takes no plus sign; strtod does
  double v = 0;
  std::from_chars(p, end, v);
  return v;
}

}  // namespace

int main() {
  constexpr std::size_t kBlock = 64 * 1024;
  // The carried piece of a line is at most one block long for any line the
  // bench makes; a longer one grows the buffer.
  std::vector<char> buffer(2 * kBlock);
  std::size_t carried = 0;
  double sum = 0;
  long count = 0;
  for (;;) {
    if (buffer.size() - carried < kBlock) buffer.resize(carried + kBlock);
    ssize_t n = read(0, buffer.data() + carried, kBlock);
    if (n < 0) return 1;
    const char* begin = buffer.data();
    const char* end = begin + carried + static_cast<std::size_t>(n);
    if (n == 0) {  // a last line without its newline
      if (carried != 0) {
        sum += ValueOfLine(begin, end);
        ++count;
      }
      break;
    }
    const char* line = begin;
    for (;;) {
      const char* nl = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
      if (nl == nullptr) break;
      sum += ValueOfLine(line, nl);
      ++count;
      line = nl + 1;
    }
    carried = static_cast<std::size_t>(end - line);
    std::memmove(buffer.data(), line, carried);
  }
  std::printf("%.15g %ld\n", count != 0 ? sum / static_cast<double>(count) : 0.0, count);
  return 0;
}
