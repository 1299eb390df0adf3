// Deterministic input for the whole-program benchmarks.
//   generate_input typical|long|long-no-point LINES SEED values|prumer [lf|crlf|blanks|words]
// "long" has 20 digits with the point at any of its 21 places, as printf
// '%.20f', bc -l and instruments write them; "long-no-point" the same digits
// without it, to show what the point costs. "values" writes one value a
// line; "prumer" adds the closing -1 and the line for the final wait.
// The shape is how people write the lines: "lf" (the default) plain; "crlf"
// with the line ends of a Windows console and its editors; "blanks" indented
// by 1 to 4 blanks or tabs; "words" with a unit or a note after the number.
// Every shape of a set holds the same numbers, so that shapes compare.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

enum class Shape { kLf, kCrLf, kBlanks, kWords };

// Writes one line without its line end, then the end, in SHAPE.
void AddLine(std::string& out, const char* text, Shape shape, std::mt19937_64& rng) {
  static const char* const kWords[] = {" kg", " m", "\t# note", " EUR", "\tkm", " s  (second try)"};
  if (shape == Shape::kBlanks) {
    for (auto n = 1 + rng() % 4; n != 0; --n) out += rng() % 2 != 0 ? '\t' : ' ';
  }
  out += text;
  if (shape == Shape::kWords) out += kWords[rng() % (sizeof kWords / sizeof kWords[0])];
  out += shape == Shape::kCrLf ? "\r\n" : "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr,
                 "usage: generate_input typical|long|long-no-point LINES SEED values|prumer [lf|crlf|blanks|words]\n");
    return 2;
  }
  bool typical = std::strcmp(argv[1], "typical") == 0;
  bool point = std::strcmp(argv[1], "long") == 0;
  if (!typical && !point && std::strcmp(argv[1], "long-no-point") != 0) {
    std::fprintf(stderr, "generate_input: no set '%s'\n", argv[1]);
    return 2;
  }
  Shape shape = Shape::kLf;
  if (argc == 6) {
    const char* name = argv[5];
    if (std::strcmp(name, "crlf") == 0) {
      shape = Shape::kCrLf;
    } else if (std::strcmp(name, "blanks") == 0) {
      shape = Shape::kBlanks;
    } else if (std::strcmp(name, "words") == 0) {
      shape = Shape::kWords;
    } else if (std::strcmp(name, "lf") != 0) {
      std::fprintf(stderr, "generate_input: no shape '%s'\n", name);
      return 2;
    }
  }
  long lines = std::strtol(argv[2], nullptr, 10);
  std::mt19937_64 rng(std::strtoull(argv[3], nullptr, 10));
  // The shape draws from a stream of its own: the numbers stay those of the
  // plain set.
  std::mt19937_64 shapeRng(std::strtoull(argv[3], nullptr, 10) ^ 0x5ca1ab1e5ca1ab1eull);
  bool forPrumer = std::strcmp(argv[4], "prumer") == 0;
  std::string out;
  out.reserve(1 << 20);
  char line[64];
  for (long i = 0; i < lines; ++i) {
    if (typical) {
      // Forms people type: whole numbers, a few decimals, small fractions, short exponents.
      switch (rng() % 6) {
        case 0: std::snprintf(line, sizeof line, "%llu", static_cast<unsigned long long>(rng() % 1000)); break;
        case 1: std::snprintf(line, sizeof line, "%llu.%03llu", static_cast<unsigned long long>(rng() % 1000),
                              static_cast<unsigned long long>(rng() % 1000)); break;
        case 2: std::snprintf(line, sizeof line, "0.%llu", static_cast<unsigned long long>(rng() % 10)); break;
        case 3: std::snprintf(line, sizeof line, "%llue%llu", static_cast<unsigned long long>(1 + rng() % 9),
                              static_cast<unsigned long long>(rng() % 4)); break;
        case 4: std::snprintf(line, sizeof line, "%llu.%llu", static_cast<unsigned long long>(rng() % 100),
                              static_cast<unsigned long long>(rng() % 100)); break;
        default: std::snprintf(line, sizeof line, "%llu", static_cast<unsigned long long>(rng() % 100000)); break;
      }
    } else {
      // 20-digit mantissas with exponents from -40 to 40.
      std::snprintf(line, sizeof line, "%llu%llue%d", static_cast<unsigned long long>(1 + rng() % 9),
                    static_cast<unsigned long long>(rng() % 10000000000000000000ull),
                    static_cast<int>(rng() % 81) - 40);
      // Pad the 19 digits after the first with zeros where the number came out short.
      std::string s(line);
      std::size_t e = s.find('e');
      while (e < 20) {
        s.insert(1, "0");
        ++e;
      }
      // Both long sets draw the same numbers in the same order: the place
      // of the point is drawn for each line of either.
      std::size_t place = rng() % 21;
      if (point) s.insert(place, ".");
      std::snprintf(line, sizeof line, "%s", s.c_str());
    }
    AddLine(out, line, shape, shapeRng);
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  if (forPrumer) {
    // The closing -1 is typed like every other line; the final wait takes
    // Enter alone.
    AddLine(out, "-1", shape, shapeRng);
    out += shape == Shape::kCrLf ? "\r\n" : "\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
