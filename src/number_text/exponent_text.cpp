#include "number_text/exponent_text.h"

#include <cstdint>

#include "number_text/powers_of_ten.h"
#include "number_text/scale_by_power_of_ten.h"

namespace prumer {

namespace {

constexpr std::uint64_t kTenTo18 = 1000000000000000000ull;

// 19728/65536 = 0.3010254 lies just below log10(2) = 0.3010300, so for a
// positive b the estimate never takes more decades than x holds and x stays
// at least 1. The loop repeats until the estimate is 0, that is b <= 3, and
// so ends with 1 <= x < 16.
int DecimalEstimate(int binaryExponent) { return (binaryExponent * 19728) >> 16; }

}  // namespace

ExponentText RealToExponentText(Extended value) {
  ExponentText out{};
  if (IsInf(value)) {
    for (int i = 0; i < kRealWidth - 4; ++i) out.text[out.length++] = ' ';
    const char* word = SignBit(value) ? "-Inf" : "+Inf";
    for (int i = 0; i < 4; ++i) out.text[out.length++] = word[i];
    return out;
  }
  constexpr int digits = kRealWidth - 8;

  out.text[out.length++] = SignBit(value) ? '-' : ' ';
  Extended x = Abs(value);
  int k = 0;
  while (!IsZero(x)) {
    int j = DecimalEstimate(BinaryExponent(x));
    if (j == 0) break;  // now 1 <= x < 16
    k += j;
    x = ScaleByPowerOfTen(x, -j).value;
  }

  // x * 10^17 is below 1.6e18: its 18 or 19 digits come from one integer.
  std::uint64_t y = RoundToUint64(Mul(x, PowersOfTenLow[17]));
  char d[19];
  int count = y >= kTenTo18 ? 19 : 18;
  int e = y >= kTenTo18 ? k + 1 : k;
  for (int i = count - 1; i >= 0; --i) {
    d[i] = static_cast<char>('0' + y % 10);
    y /= 10;
  }
  // Half up on the first dropped digit (3 or 4 are dropped); a carry out of
  // the first digit moves to the next power of ten.
  if (d[digits] >= '5') {
    int i = digits - 1;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i >= 0) {
      ++d[i];
    } else {
      d[0] = '1';
      ++e;
    }
  }
  out.text[out.length++] = d[0];
  out.text[out.length++] = '.';
  for (int i = 1; i < digits; ++i) out.text[out.length++] = d[i];
  out.text[out.length++] = 'E';
  out.text[out.length++] = e < 0 ? '-' : '+';
  int magnitude = e < 0 ? -e : e;
  for (int div = 1000; div > 0; div /= 10) out.text[out.length++] = static_cast<char>('0' + magnitude / div % 10);
  return out;
}

void WriteReal(TextStream& s, Extended value) {
  ExponentText t = RealToExponentText(value);
  WriteField(s, t.View(), kRealWidth);
}

}  // namespace prumer
