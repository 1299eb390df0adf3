// What a programmer would write instead: fgets and strtod, the mean of all values.
#include <cstdio>
#include <cstdlib>

int main() {
  char line[4096];
  double sum = 0;
  long count = 0;
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    sum += std::strtod(line, nullptr);
    ++count;
  }
  std::printf("%.15g %ld\n", count != 0 ? sum / static_cast<double>(count) : 0.0, count);
  return 0;
}
