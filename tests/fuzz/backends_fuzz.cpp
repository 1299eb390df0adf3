// The two extended backends through their own entry points on operands
// chosen by the fuzzer, under the run's control word: the x87 operations
// against the software ones, bit for bit where support/backends_agree.h says
// so. A floating-point fault is a finding too.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numeric/soft/soft_extended.h"
#include "support/backends_agree.h"
#include "support/run_floating_point.h"
#include "support/x87_entry_points.h"

namespace {

using prumer::Extended;
using prumer::testing::BackendsAgree;
using prumer::testing::SameBits;

// The encodings operations make: not the ones the processor rejects
// (unnormals, pseudo-infinities, pseudo-NaNs), nor pseudo-denormals, whose
// bits the software backend does not reproduce.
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
  // The same bytes as two doubles, for the operations that take doubles.
  double x, y;
  std::memcpy(&x, data, 8);
  std::memcpy(&y, data + 10, 8);
  namespace x87 = prumer::x87;
  namespace soft = prumer::soft;
  prumer::testing::RunFloatingPoint run;
  if (!SameBits(x87::FromDouble(x), soft::FromDouble(x))) __builtin_trap();
  if (!BackendsAgree(x87::AddDoubles(x, y), soft::AddDoubles(x, y))) __builtin_trap();
  if (!Canonical(a) || !Canonical(b)) return 0;
  bool nan = IsNaN(a) || IsNaN(b);
  if (!BackendsAgree(x87::Add(a, b), soft::Add(a, b), nan)) __builtin_trap();
  if (!BackendsAgree(x87::Mul(a, b), soft::Mul(a, b), nan)) __builtin_trap();
  if (!BackendsAgree(x87::Div(a, b), soft::Div(a, b), nan)) __builtin_trap();
  if (!BackendsAgree(x87::ToDouble(a), soft::ToDouble(a))) __builtin_trap();
  return 0;
}
