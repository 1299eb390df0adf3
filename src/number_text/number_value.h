// The value chain of a number whose parts the grammar pass found: the
// mantissa, then the scaling by its decimal exponent, then the sign.
#pragma once

#include <cstdint>

#include "number_text/number_grammar.h"
#include "number_text/scale_by_power_of_ten.h"
#include "numeric/extended.h"

namespace prumer::detail {

// Every mantissa digit, unsigned and unscaled: the first 19 exactly, each
// further one as v = v * 10 + d rounded in extended. Below 10^64 nothing
// leaves the range.
inline Extended MantissaOf(const NumberParts& r) {
  Extended v = FromUint64(r.leading);
  if (r.rest == nullptr) [[likely]]
    return v;
  for (const unsigned char* p = r.rest; p != r.restEnd; ++p) {
    unsigned d;
    if (IsDigit(*p, d)) v = AddInRange(MulInRange(v, PowersOfTenLow[1]), FromUint64(d));
  }
  return v;
}

// Below this magnitude of E the value of a number takes at most the first
// two table steps, the second a step by 10^32: with a mantissa below 10^65
// neither leaves the range, and the value lies between 10^-64 and 10^128
// (or is 0), far inside the double range.
constexpr std::int32_t kInRangeExponent = 64;

inline bool InRange(const NumberParts& r) {
  return static_cast<std::uint32_t>(r.exponent + (kInRangeExponent - 1)) < 2 * kInRangeExponent - 1;
}

// The value of a number: the mantissa scaled by its exponent, then signed;
// overflow where a product left the extended range.
Scaled ValueOf(const NumberParts& r);

// The value of a number within the range above stored into a double, as
// the checked store of ValueOf's would store it, where that needs no
// check: the last step's rounding and the store's in one pass (or in the
// software backend one step with both roundings).
//
// The usual number's: one step. E = 0 divides by 10^0, which is exact:
// every line without an exponent takes the same branch.
[[gnu::always_inline]] inline double StoreUsual(const NumberParts& r) {
  Extended v = FromUint32(static_cast<std::uint32_t>(r.leading));  // below 10^7
  return r.exponent <= 0 ? DivToDoubleInRange(v, PowersOfTenLow[-r.exponent])
                         : MulToDoubleInRange(v, PowersOfTenLow[r.exponent]);
}
[[gnu::always_inline]] inline double StoreInRange(const NumberParts& r) {
  if (r.usual) [[likely]]
    return StoreUsual(r);
  // The table steps with no guard, the last one fused with the store.
  auto store = [e = r.exponent](Extended v) {
    if (e < 0)
      return TableSteps(v, -e, [](Extended a, Extended b) { return DivInRange(a, b); },
                        [](Extended a, Extended b) { return DivToDoubleInRange(a, b); });
    return TableSteps(v, e, [](Extended a, Extended b) { return MulInRange(a, b); },
                      [](Extended a, Extended b) { return MulToDoubleInRange(a, b); });
  };
  // Each way makes its own chain: a value that two ways would hand on
  // leaves the processor's registers.
  double x = r.rest == nullptr ? store(FromUint64(r.leading)) : store(MantissaOf(r));
  // Rounding to nearest does the same to a value and its negation.
  return r.negative ? -x : x;
}

}  // namespace prumer::detail
