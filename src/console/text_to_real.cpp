#include "console/text_to_real.h"

#include <cstdint>

#include "console/decimal_prefix.h"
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

namespace {

// Any token, digit by digit as the rule states it.
TextToRealResult TextToRealGeneral(std::string_view token) {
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

}  // namespace

// The same rule in one pass for a token of at most 19 mantissa digits, the
// usual case: such digits form an exact 64-bit integer, which converts to
// the bits the digit-by-digit accumulation gives, and an exponent below 32
// in magnitude scales in one step of the low table, as the three-step
// scaling would. Longer mantissas and tokens that are not numbers take the
// general route.
TextToRealResult TextToReal(std::string_view token) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(token.data());
  const unsigned char* end = p + token.size();
  detail::DecimalPrefix prefix = detail::ReadDecimalPrefix(p, end);
  if (prefix.digits > 19 || prefix.empty) return TextToRealGeneral(token);
  if (prefix.stop == end) return {detail::SimpleDecimalValue(prefix), true, false};
  p = prefix.stop;
  if (*p != 'E' && *p != 'e') return TextToRealGeneral(token);
  ++p;
  bool exponentNegative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    exponentNegative = *p == '-';
    ++p;
  }
  if (p == end || static_cast<unsigned>(*p - '0') >= 10) return TextToRealGeneral(token);
  std::int32_t exponent = 0;
  unsigned d;
  for (; p < end && (d = static_cast<unsigned>(*p - '0')) < 10; ++p) {
    if (exponent < kExponentSaturation) exponent = exponent * 10 + static_cast<std::int32_t>(d);
  }
  if (p != end) return TextToRealGeneral(token);
  if (exponentNegative) exponent = -exponent;

  Extended v = FromUint64(prefix.mantissa);
  bool overflow = false;
  if (prefix.mantissa != 0) {
    int e = exponent - prefix.fractionDigits;
    if (e > 0 && e < 32) {
      v = Mul(v, PowersOfTenLow[e]);
    } else if (e < 0 && e > -32) {
      v = Div(v, PowersOfTenLow[-e]);
    } else if (e != 0) {
      Scaled scaled = ScaleByPowerOfTen(v, e);
      v = scaled.value;
      overflow = scaled.overflow;
    }
  }
  return {prefix.negative ? Negate(v) : v, true, overflow};
}

}  // namespace prumer
