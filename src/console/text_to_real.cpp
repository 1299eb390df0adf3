#include "console/text_to_real.h"

#include <cstdint>

#include "console/powers_of_ten.h"
#include "console/scale.h"

namespace prumer {

namespace {

// A decimal exponent beyond this changes nothing: with at most 64 mantissa
// digits, |p| > 10^6 already puts |p - f| past the scaling limit of 5120.
constexpr std::int32_t kExponentSaturation = 1000000;

struct Mantissa {
  // While the digits so far are fewer than 20 the value is below 10^19 < 2^64,
  // and each step v*10 + d of the extended accumulation is exact; so the same
  // bits come from an integer converted once. Beyond that, extended steps.
  std::uint64_t integer = 0;
  int digits = 0;  // significant digits held in integer (leading zeros excluded)
  bool wide = false;
  Extended value{0, 0};

  void Add(unsigned d) {
    if (!wide) {
      if (digits < 19) {
        integer = integer * 10 + d;
        if (integer != 0) ++digits;
        return;
      }
      wide = true;
      value = FromUint64(integer);
    }
    value = prumer::Add(Mul(value, PowersOfTenLow[1]), FromUint64(d));
  }
  Extended Value() const { return wide ? value : FromUint64(integer); }
};

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TextToRealResult TextToReal(std::string_view token) {
  const char* p = token.data();
  const char* end = p + token.size();
  Mantissa mantissa;
  auto fail = [&] { return TextToRealResult{mantissa.Value(), false, false}; };

  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
    if (p == end) return fail();  // a sign alone
  }
  for (; p < end && IsDigit(*p); ++p) mantissa.Add(static_cast<unsigned>(*p - '0'));
  int fractionDigits = 0;
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p); ++p) {
      mantissa.Add(static_cast<unsigned>(*p - '0'));
      ++fractionDigits;
    }
  }
  std::int32_t exponent = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponentNegative = false;
    if (p < end && (*p == '+' || *p == '-')) {
      exponentNegative = *p == '-';
      ++p;
    }
    if (p == end || !IsDigit(*p)) return fail();
    for (; p < end && IsDigit(*p); ++p) {
      if (exponent < kExponentSaturation) exponent = exponent * 10 + (*p - '0');
    }
    if (exponentNegative) exponent = -exponent;
  }
  if (p != end) return fail();

  Extended v = mantissa.Value();
  bool overflow = false;
  if (!IsZero(v)) {
    Scaled scaled = ScaleByPowerOfTen(v, exponent - fractionDigits);
    v = scaled.value;
    overflow = scaled.overflow;
  }
  return {negative ? Negate(v) : v, true, overflow};
}

}  // namespace prumer
