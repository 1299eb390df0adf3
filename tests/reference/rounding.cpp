#include <cstdint>

#include "reference/exact_value.h"
#include "reference/reference.h"

namespace prumer::reference {
namespace {

constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kMaxBiased = 0x7FFF;
constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

// floor(log2(numerator / denominator)) + exponent, for a non-zero value.
std::int64_t BinaryExponentOf(const ExactValue& v) {
  if (v.denominator == BigInteger(1)) return static_cast<std::int64_t>(v.numerator.BitLength()) - 1 + v.exponent;
  const auto t = static_cast<std::int64_t>(v.numerator.BitLength()) -
                 static_cast<std::int64_t>(v.denominator.BitLength());
  const bool atLeast = t >= 0 ? v.numerator >= (v.denominator << static_cast<std::size_t>(t))
                              : (v.numerator << static_cast<std::size_t>(-t)) >= v.denominator;
  return (atLeast ? t : t - 1) + v.exponent;
}

}  // namespace

RoundedSignificand RoundToFormat(const ExactValue& v, BinaryFormat format) {
  // The weight of the last significand bit: precision bits below the leading
  // one, but never finer than the denormals' step.
  const std::int64_t b = BinaryExponentOf(v);
  std::int64_t quantum = b - (format.precision - 1);
  if (quantum < format.denormalQuantum) quantum = format.denormalQuantum;

  // value / 2^quantum = a / d, split into an integer part and a remainder.
  BigInteger a = v.numerator;
  BigInteger d = v.denominator;
  const std::int64_t shift = v.exponent - quantum;
  if (shift >= 0)
    a = a << static_cast<std::size_t>(shift);
  else
    d = d << static_cast<std::size_t>(-shift);
  BigInteger n;
  BigInteger r;
  BigInteger::DivMod(a, d, n, r);

  // To nearest; exactly half way goes to the even significand.
  const BigInteger twice = r << 1;
  if (twice > d || (twice == d && n.Bit(0))) n = n + BigInteger(1);
  if (n.BitLength() > static_cast<std::size_t>(format.precision)) {  // carried to 2^precision
    n = n >> 1;
    ++quantum;
  }

  RoundedSignificand out;
  out.significand = n.ToUint64();
  out.exponent = quantum;
  out.overflow = !n.IsZero() &&
                 quantum + static_cast<std::int64_t>(n.BitLength()) - 1 > format.maxExponent;
  return out;
}

Rounded RoundToExtended(const ExactValue& v) {
  if (v.numerator.IsZero()) return {Zero(v.negative), false};
  const RoundedSignificand r = RoundToFormat(v, kExtendedFormat);
  if (r.overflow) return {Infinity(v.negative), true};
  if (r.significand == 0) return {Zero(v.negative), false};
  const std::uint16_t sign = v.negative ? kSignBit : 0;
  // A significand without its top bit is a denormal, which has the exponent
  // field 0 and the weight of the smallest normal.
  const bool normal = (r.significand >> 63) != 0;
  const std::int64_t biased = normal ? r.exponent + 63 + kExtendedBias : 0;
  return {Ext80{static_cast<std::uint16_t>(sign | biased), r.significand}, false};
}

StoredDouble StoreDouble(Ext80 v) {
  const std::uint64_t sign = IsNegative(v) ? std::uint64_t{1} << 63 : 0;
  if (IsNaN(v)) return {sign | 0x7FF8000000000000u | ((v.sig << 1) >> 12), false};
  if (IsInfinity(v)) return {sign | 0x7FF0000000000000u, false};
  if (IsZero(v)) return {sign, false};
  const RoundedSignificand r = RoundToFormat(ExactOf(v), kDoubleFormat);
  if (r.overflow) return {0, true};
  if (r.significand == 0) return {sign, false};
  const bool normal = (r.significand >> 52) != 0;
  const std::uint64_t biased =
      normal ? static_cast<std::uint64_t>(r.exponent + 52 + kDoubleBias) : 0;
  return {sign | (biased << 52) | (r.significand & ((std::uint64_t{1} << 52) - 1)), false};
}

bool IsInfinity(Ext80 v) { return (v.signExp & kMaxBiased) == kMaxBiased && (v.sig << 1) == 0; }
bool IsNaN(Ext80 v) { return (v.signExp & kMaxBiased) == kMaxBiased && (v.sig << 1) != 0; }
bool IsZero(Ext80 v) { return v.sig == 0 && (v.signExp & kMaxBiased) != kMaxBiased; }
bool IsNegative(Ext80 v) { return (v.signExp & kSignBit) != 0; }

ExactValue ExactOf(Ext80 v) {
  ExactValue e;
  e.negative = IsNegative(v);
  e.numerator = BigInteger(v.sig);
  // A denormal (exponent field 0) has the weight of the smallest normal.
  const int biased = v.signExp & kMaxBiased;
  e.exponent = (biased == 0 ? 1 : biased) - kExtendedBias - 63;
  return e;
}

Ext80 Infinity(bool negative) {
  return {static_cast<std::uint16_t>((negative ? kSignBit : 0) | kMaxBiased), std::uint64_t{1} << 63};
}
Ext80 Zero(bool negative) { return {negative ? kSignBit : std::uint16_t{0}, 0}; }
Ext80 Indefinite() { return {static_cast<std::uint16_t>(kSignBit | kMaxBiased), 0xC000000000000000u}; }

}  // namespace prumer::reference
