// The software extended type against the processor's 80-bit arithmetic on
// operands chosen by the fuzzer, bit for bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numeric/soft/soft_extended.h"

namespace {

using prumer::Extended;

long double Native(Extended a) {
  long double r = 0;
  std::memcpy(&r, &a, 10);
  return r;
}

bool Agree(Extended soft, long double hard) {
  Extended h;
  std::memcpy(&h, &hard, 10);
  if (prumer::IsNaN(soft) || prumer::IsNaN(h)) return prumer::IsNaN(soft) && prumer::IsNaN(h);
  return prumer::SameBits(soft, h);
}

// Encodings the processor treats as invalid, which the program never makes.
bool Canonical(Extended a) {
  bool integerBit = (a.sig >> 63) != 0;
  return prumer::ExponentField(a) == 0 ? !integerBit : integerBit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size != 20) return 0;
  Extended a, b;
  std::memcpy(&a.sig, data, 8);
  std::memcpy(&a.signExp, data + 8, 2);
  std::memcpy(&b.sig, data + 10, 8);
  std::memcpy(&b.signExp, data + 18, 2);
  if (!Canonical(a) || !Canonical(b)) return 0;
  long double x = Native(a), y = Native(b);
  namespace soft = prumer::soft;
  if (!Agree(soft::Add(a, b), x + y)) __builtin_trap();
  if (!Agree(soft::Mul(a, b), x * y)) __builtin_trap();
  if (!Agree(soft::Div(a, b), x / y)) __builtin_trap();
  if (!std::isnan(x) && !std::isnan(y) && soft::Less(a, b) != (x < y)) __builtin_trap();
  double stored = static_cast<double>(x);
  prumer::DoubleStore s = soft::ToDouble(a);
  if (s.overflow != (std::isinf(stored) && !std::isinf(x))) __builtin_trap();
  if (!s.overflow && !std::isnan(stored) && std::memcmp(&s.value, &stored, 8) != 0) __builtin_trap();
  return 0;
}
