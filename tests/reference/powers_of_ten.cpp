// The power-of-ten table entries and the scaling by them.
#include <cstdint>
#include <map>
#include <mutex>

#include "reference/exact_value.h"
#include "reference/reference.h"

namespace prumer::reference {

Ext80 NearestPowerOfTen(int n) {
  // Kept once computed: the scaling asks for the same few dozen entries
  // over and over, and 10^4608 alone is some fifteen thousand bits.
  static std::mutex guard;
  static std::map<int, Ext80> known;
  const std::lock_guard<std::mutex> lock(guard);
  if (const auto it = known.find(n); it != known.end()) return it->second;

  ExactValue power;
  power.numerator = BigInteger(1);
  for (int i = 0; i < n; ++i) power.numerator = power.numerator * BigInteger(10);
  const Ext80 nearest = RoundToExtended(power).value;
  known.emplace(n, nearest);
  return nearest;
}

Rounded ScaleByPowerOfTen(Ext80 v, std::int64_t e) {
  if (e == 0) return {v, false};
  if (e >= 5120) return {Infinity(false), false};
  if (e <= -5120) return {Zero(false), false};

  const bool divide = e < 0;
  const auto m = static_cast<int>(divide ? -e : e);
  const auto step = [divide](Rounded x, int power) {
    const Rounded r = divide ? Div(x.value, NearestPowerOfTen(power)) : Mul(x.value, NearestPowerOfTen(power));
    return Rounded{r.value, x.overflow || r.overflow};
  };
  Rounded x{v, false};
  x = step(x, m % 32);
  if ((m / 32) % 16 != 0) x = step(x, 32 * ((m / 32) % 16));
  if (m / 512 != 0) x = step(x, 512 * (m / 512));
  return x;
}

}  // namespace prumer::reference
