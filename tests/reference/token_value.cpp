// The decimal grammar of a token and its value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reference/exact_value.h"
#include "reference/reference.h"

namespace prumer::reference {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int DigitOf(char c) { return c - '0'; }

// Any exponent from here on gives the same result: with at most 64 fraction
// digits, E stays far beyond the 5120 limit.
constexpr std::int64_t kExponentCeiling = 1'000'000'000;

struct Parsed {
  bool isNumber = false;
  bool negative = false;
  Ext80 mantissa;  // the digits accumulated, up to the failing byte if any
  std::int64_t fractionDigits = 0;
  std::int64_t exponent = 0;  // p, signed
};

Parsed Parse(std::string_view t) {
  Parsed out;
  std::size_t i = 0;
  static const Ext80 ten = FromUint64(10);
  const auto accumulate = [&out](char c) {
    const Ext80 times10 = Mul(out.mantissa, ten).value;
    out.mantissa = Add(times10, FromUint64(static_cast<std::uint64_t>(DigitOf(c)))).value;
  };

  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    out.negative = t[i] == '-';
    ++i;
  }
  if (i == t.size()) return out;  // nothing, or a sign alone
  for (; i < t.size() && IsDigit(t[i]); ++i) accumulate(t[i]);
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && IsDigit(t[i]); ++i) {
      accumulate(t[i]);
      ++out.fractionDigits;
    }
  }
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
      negativeExponent = t[i] == '-';
      ++i;
    }
    if (i == t.size() || !IsDigit(t[i])) return out;  // a letter without digits
    std::int64_t p = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
      p = p * 10 + DigitOf(t[i]);
      if (p > kExponentCeiling) p = kExponentCeiling;
    }
    out.exponent = negativeExponent ? -p : p;
  }
  out.isNumber = i == t.size();
  return out;
}

}  // namespace

bool IsNumber(std::string_view token) { return Parse(token).isNumber; }

TokenValue ValueOfToken(std::string_view token) {
  const Parsed parsed = Parse(token);
  TokenValue out;
  out.isNumber = parsed.isNumber;
  if (!parsed.isNumber) {
    out.value = parsed.mantissa;
    return out;
  }
  Rounded scaled{Zero(false), false};
  if (!IsZero(parsed.mantissa)) scaled = ScaleByPowerOfTen(parsed.mantissa, parsed.exponent - parsed.fractionDigits);
  out.overflow = scaled.overflow;
  out.value = scaled.value;
  if (parsed.negative) out.value.signExp = static_cast<std::uint16_t>(out.value.signExp ^ 0x8000);
  return out;
}

}  // namespace prumer::reference
