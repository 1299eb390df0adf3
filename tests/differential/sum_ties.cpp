#include "differential/sum_ties.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "reference/reference.h"

namespace prumer::testing {

namespace {

std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// A positive double of binade e (2^e <= v < 2^(e+1)): its fraction random,
// or with its last bits all ones (a carry), all zeros, or one of them.
double InBinade(SplitMix& rng, int e) {
  std::uint64_t fraction = rng.Next() >> 12;
  switch (rng.Below(5)) {
    case 0: fraction |= (std::uint64_t{1} << rng.Below(53)) - 1; break;
    case 1: fraction &= ~((std::uint64_t{1} << rng.Below(53)) - 1); break;
    case 2: fraction = rng.Below(4); break;
    default: break;
  }
  return std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -52), e);
}

}  // namespace

std::vector<SumTieLine> SumTieRun(SplitMix& rng, int length) {
  std::vector<SumTieLine> run;
  std::uint64_t sum = 0;  // the reference's running sum, +0 before the first line
  for (int i = 0; i < length; ++i) {
    double s = std::bit_cast<double>(sum);
    double v;
    if (i == 0 || rng.OneIn(4)) {
      int e = i == 0 ? static_cast<int>(rng.Below(81)) - 40 : std::ilogb(s) + static_cast<int>(rng.Below(3)) - 1;
      v = InBinade(rng, e);
    } else {
      static constexpr int kGaps[] = {53, 53, 54, 63, 64, 65};
      int gap = kGaps[rng.Below(6)];
      // 2^-gap of the sum's binade, a few units of its own last place above
      // or below: the sum's 64-bit rounding meets the midpoint or just
      // misses it.
      v = std::ldexp(1.0, std::ilogb(s) - gap);
      int units = static_cast<int>(rng.Below(7)) - 3;
      for (; units > 0; --units) v = std::nextafter(v, 1.0e300);
      for (; units < 0; ++units) v = std::nextafter(v, 0.0);
      if (rng.OneIn(4)) v *= 1.0 + std::ldexp(static_cast<double>(rng.Below(1 << 10)), -52);
    }
    SumTieLine line;
    line.usualForm = !rng.OneIn(3);
    line.token = ExactToken(v, rng, line.usualForm);
    std::uint64_t x = StoredBits(line.token);
    sum = reference::StoreDouble(
              reference::Add(reference::FromDoubleBits(sum), reference::FromDoubleBits(x)).value)
              .bits;
    run.push_back(std::move(line));
  }
  return run;
}

std::vector<std::string> MeanTieLines(SplitMix& rng) {
  // s / c, scaled to 53 bits, is an integer plus r / c with r below c: its
  // 64-bit rounding lands on the midpoint only where |2r - c| <= c / 2^11.
  // For an odd c that takes c > 2048; below, the two roundings never differ.
  std::uint32_t count = 2049 + 2 * rng.Below(1000);
  // Within the 11 bits that the store drops: exactly its half, or one unit
  // of the extended to either side.
  std::uint64_t target = rng.OneIn(3) ? 0x3FF + rng.Below(3) : 0x400;
  double s = 0.0;
  // About one value in c / 2 qualifies.
  for (int tries = 0; tries < 100000; ++tries) {
    s = InBinade(rng, static_cast<int>(rng.Below(81)) - 40);
    reference::Ext80 mean =
        reference::Div(reference::FromDoubleBits(Bits(s)), reference::FromUint64(count)).value;
    if ((mean.sig & 0x7FF) == target) break;
  }
  std::vector<std::string> lines{ExactToken(s, rng, true)};
  lines.resize(count, "0");
  return lines;
}

}  // namespace prumer::testing
