// The exponent form of an extended value.
#include <algorithm>
#include <cstdint>
#include <string>

#include "reference/exact_value.h"
#include "reference/reference.h"

namespace prumer::reference {
namespace {

// floor(a / b) for b > 0, whatever the sign of a.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The power-of-two exponent that the decimal scaling starts from: that of
// the leading bit for a normal value, -16383 for every denormal.
std::int64_t UnbiasedExponent(Ext80 x) {
  const int biased = x.signExp & 0x7FFF;
  if (biased == 0) return -16383;
  return biased - 16383;
}

// The nearest integer to a finite non-negative extended, ties to even.
std::uint64_t RoundToInteger(Ext80 x) {
  if (IsZero(x)) return 0;
  const ExactValue v = ExactOf(x);
  if (v.exponent >= 0) return (v.numerator << static_cast<std::size_t>(v.exponent)).ToUint64();
  BigInteger q;
  BigInteger r;
  BigInteger::DivMod(v.numerator, BigInteger::PowerOfTwo(static_cast<std::size_t>(-v.exponent)), q, r);
  const BigInteger twice = r << 1;
  const BigInteger half = BigInteger::PowerOfTwo(static_cast<std::size_t>(-v.exponent));
  if (twice > half || (twice == half && q.Bit(0))) q = q + BigInteger(1);
  return q.ToUint64();
}

}  // namespace

FormDigits ExponentDigits(Ext80 v) {
  Ext80 x = v;
  x.signExp = static_cast<std::uint16_t>(x.signExp & 0x7FFF);
  FormDigits d;
  while (!IsZero(x)) {
    const std::int64_t j = FloorDiv(UnbiasedExponent(x) * 19728, 65536);
    if (j == 0) break;
    d.k += j;
    x = ScaleByPowerOfTen(x, -j).value;
  }
  d.y = RoundToInteger(Mul(x, NearestPowerOfTen(17)).value);
  return d;
}

std::string ExponentText(Ext80 v, int width) {
  // No NaN reaches this form; one would get its sign's infinity text rather
  // than send the scaling loop below into a value it cannot bring to 1..16.
  if (IsInfinity(v) || IsNaN(v)) {
    const std::string text = IsNegative(v) ? "-Inf" : "+Inf";
    return std::string(static_cast<std::size_t>(std::max(width - 4, 0)), ' ') + text;
  }
  const char signText = IsNegative(v) ? '-' : ' ';
  const int n = std::clamp(width - 8, 2, 18);

  const auto [y, k] = ExponentDigits(v);
  std::string digits = std::to_string(y);
  std::int64_t e = k;
  if (y >= 1'000'000'000'000'000'000u) {
    e = k + 1;
  } else {
    digits = std::string(18 - digits.size(), '0') + digits;
  }

  // n digits, half up on the next one; a carry out of the first digit moves
  // the exponent.
  std::string kept = digits.substr(0, static_cast<std::size_t>(n));
  // With 18 digits kept of an 18-digit string no digit follows.
  const auto next = static_cast<std::size_t>(n);
  if (next < digits.size() && digits[next] >= '5') {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.assign(static_cast<std::size_t>(n), '0');
      kept[0] = '1';
      ++e;
    } else {
      ++kept[i - 1];
    }
  }

  std::string exponentDigits = std::to_string(e < 0 ? -e : e);
  exponentDigits = std::string(4 - std::min<std::size_t>(exponentDigits.size(), 4), '0') + exponentDigits;
  std::string text;
  text += signText;
  text += kept[0];
  text += '.';
  text += kept.substr(1);
  text += 'E';
  text += e < 0 ? '-' : '+';
  text += exponentDigits;
  return text;
}

}  // namespace prumer::reference
