// What a programmer would write instead: fgets and strtod, the mean of the
// first number of each line up to the first negative, blank lines skipped.
#include <cstdio>
#include <cstdlib>

int main() {
  char line[4096];
  double sum = 0;
  long count = 0;
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    char* end;
    double v = std::strtod(line, &end);
    if (end == line) continue;
    if (v < 0) break;
    sum += v;
    ++count;
  }
  std::printf("%.15g %ld\n", count != 0 ? sum / static_cast<double>(count) : 0.0, count);
  return 0;
}
