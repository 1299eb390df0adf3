// The strongest peer: what a performance-minded programmer writes. Standard
// input in 64 KiB read() blocks, each line converted in place to a double by
// std::from_chars, a line cut by a block end carried over to the next block.
// It means what prumer and fgets+strtod mean: the first number of each line,
// whatever follows it (a word, a CR), blank lines skipped, up to the first
// negative; so all three print the same count and mean.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The first number of one line (without its newline) into V; false for a
// line without one. Blanks, tabs and the other control characters in front
// are skipped, as prumer skips them.
bool ValueOfLine(const char* p, const char* end, double& v) {
  while (p < end && static_cast<unsigned char>(*p) <= ' ') ++p;
  if (p < end && *p == '+') ++p;  // from_chars takes no plus sign; strtod does
  return std::from_chars(p, end, v).ec == std::errc{};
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
  // Adds one line's number; false at the first negative, which ends the input.
  auto take = [&](const char* line, const char* end) {
    double v = 0;
    if (!ValueOfLine(line, end, v)) return true;
    if (v < 0) return false;
    sum += v;
    ++count;
    return true;
  };
  for (;;) {
    if (buffer.size() - carried < kBlock) buffer.resize(carried + kBlock);
    ssize_t n = read(0, buffer.data() + carried, kBlock);
    if (n < 0) return 1;
    const char* begin = buffer.data();
    const char* end = begin + carried + static_cast<std::size_t>(n);
    if (n == 0) {  // a last line without its newline
      take(begin, end);
      break;
    }
    const char* line = begin;
    bool more = true;
    for (;;) {
      const char* nl = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
      if (nl == nullptr) break;
      more = take(line, nl);
      if (!more) break;
      line = nl + 1;
    }
    if (!more) break;
    carried = static_cast<std::size_t>(end - line);
    std::memmove(buffer.data(), line, carried);
  }
  std::printf("%.15g %ld\n", count != 0 ? sum / static_cast<double>(count) : 0.0, count);
  return 0;
}
