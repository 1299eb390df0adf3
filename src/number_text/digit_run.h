// The run of digits that starts a mantissa, with at most one point among
// them, taken from sixteen bytes.
#pragma once

#include <cstdint>

namespace prumer::detail {

// length: bytes taken (0 to 16); digits: digits among them; pointAt: index
// of the point among them, or -1; value: the digits with the point left out,
// as an integer (below 10^16).
struct DigitRun {
  std::uint64_t value;
  int length;
  int digits;
  int pointAt;
};

// Looks at p[0..15] (all readable, up to the 0 after the input and the 15
// bytes after it) and takes the longest prefix of digits and at most one
// point.
inline DigitRun ScanDigitRun(const unsigned char* p) {
  DigitRun r{0, 0, 0, -1};
  for (; r.length < 16; ++r.length) {
    auto d = static_cast<unsigned>(p[r.length] - '0');
    if (d < 10) {
      r.value = r.value * 10 + d;
      ++r.digits;
    } else if (p[r.length] == '.' && r.pointAt < 0) {
      r.pointAt = r.length;
    } else {
      break;
    }
  }
  return r;
}

}  // namespace prumer::detail
