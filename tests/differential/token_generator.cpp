#include "differential/token_generator.h"

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "reference/reference.h"

namespace prumer::testing {

namespace {

std::string Digits(SplitMix& rng, int n, bool firstNonZero = false) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += static_cast<char>('0' + (i == 0 && firstNonZero ? 1 + rng.Below(9) : rng.Below(10)));
  }
  return s;
}

// An exponent part of value up to 99999 in magnitude, or now and then a
// run of digits far longer than any exponent needs.
std::string ExponentPart(SplitMix& rng) {
  std::string e = rng.OneIn(2) ? "e" : "E";
  switch (rng.Below(4)) {
    case 0: break;
    case 1: e += '+'; break;
    default: e += '-'; break;
  }
  e += std::string(rng.OneIn(5) ? rng.Below(4) : 0, '0');
  static constexpr std::uint32_t kSizes[] = {10, 40, 400, 5200, 100000};
  if (rng.OneIn(40)) return e + Digits(rng, 1 + static_cast<int>(rng.Below(25)));
  return e + std::to_string(rng.Below(kSizes[rng.Below(5)]));
}

// Sign, integer digits, point, fraction digits and exponent, each there or not.
std::string AnyStructure(SplitMix& rng) {
  std::string t;
  if (rng.OneIn(6)) t += rng.OneIn(2) ? '-' : '+';
  if (rng.OneIn(5)) t += std::string(1 + rng.Below(6), '0');
  static constexpr std::uint32_t kRuns[] = {4, 8, 12, 22, 40};
  t += Digits(rng, static_cast<int>(rng.Below(kRuns[rng.Below(5)])));
  if (rng.OneIn(2)) t += '.' + Digits(rng, static_cast<int>(rng.Below(kRuns[rng.Below(5)])));
  if (rng.OneIn(3)) t += ExponentPart(rng);
  return t;
}

// A mantissa of 15 to 25 digits, the point before any of them or after all:
// the boundaries of the first scan (16 bytes), of the word after it (24) and
// of the exact 64-bit accumulation (19 digits).
std::string LongMantissa(SplitMix& rng) {
  int n = 15 + static_cast<int>(rng.Below(11));
  std::string digits = Digits(rng, n, !rng.OneIn(8));
  std::string t = digits;
  auto point = rng.Below(static_cast<std::uint32_t>(n) + 2);
  if (point <= static_cast<std::uint32_t>(n)) t.insert(point, ".");
  // Written exponents up to 64 in magnitude: with the point's shift, E
  // crosses 31/32 and 63/64, the edges of the one and two table steps.
  if (rng.OneIn(3)) t += "e" + std::to_string(static_cast<int>(rng.Below(129)) - 64);
  return t;
}

// Leading digits of a boundary, a few random ones after them, and the
// exponent that puts the value there.
std::string NearALimit(SplitMix& rng) {
  struct Limit {
    const char* digits;
    int exponent;  // of the first digit
  };
  static constexpr Limit kLimits[] = {
      {"17976931348623157", 308},      // the largest double
      {"17976931348623158079", 308},   // the overflow threshold of a store
      {"11897314953572317650", 4932},  // the largest extended
      {"22250738585072014", -308},     // the smallest normal double
      {"24703282292062327", -324},     // half the smallest denormal: zero or not
      {"49406564584124654", -324},     // the smallest denormal
      {"74109846876186981", -324},     // one and a half of it
      {"33621031431120935", -4932},    // the smallest normal extended
      {"36451995318824746", -4951},    // the smallest extended denormal
      {"1", 5119},                     // the scaling limit
      {"1", -5119},
  };
  const Limit& limit = kLimits[rng.Below(sizeof kLimits / sizeof kLimits[0])];
  std::string digits = limit.digits;
  digits.resize(1 + rng.Below(static_cast<std::uint32_t>(digits.size())));
  digits += Digits(rng, static_cast<int>(rng.Below(6)));
  // Moving the point left by s and the exponent up by s keeps the value but
  // changes the path: more fraction digits, a larger written exponent.
  int shift = static_cast<int>(rng.Below(static_cast<std::uint32_t>(digits.size())));
  std::string t = digits.substr(0, digits.size() - static_cast<std::size_t>(shift));
  if (shift > 0) t += '.' + digits.substr(digits.size() - static_cast<std::size_t>(shift));
  int exponent = limit.exponent - static_cast<int>(digits.size()) + 1 + shift + static_cast<int>(rng.Below(3)) - 1;
  return t + "e" + std::to_string(exponent);
}

// Exact decimal digits of odd * 2^power: a number in base 10^9, least
// significant limb first, multiplied up by powers of 2 or of 5.
std::string DecimalOf(std::uint64_t odd, int power, int& decimalExponent) {
  std::vector<std::uint64_t> limbs;
  for (std::uint64_t v = odd; v != 0; v /= 1000000000) limbs.push_back(v % 1000000000);
  auto multiply = [&limbs](std::uint64_t m) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      std::uint64_t p = limb * m + carry;
      limb = p % 1000000000;
      carry = p / 1000000000;
    }
    while (carry != 0) {
      limbs.push_back(carry % 1000000000);
      carry /= 1000000000;
    }
  };
  // 2^power is 5^-power / 10^-power for a negative power.
  std::uint64_t base = power >= 0 ? 2 : 5;
  int count = power >= 0 ? power : -power;
  decimalExponent = power >= 0 ? 0 : power;
  for (; count >= 13; count -= 13) multiply(base == 2 ? 8192 : 1220703125);
  for (; count > 0; --count) multiply(base);
  std::string s = std::to_string(limbs.back());
  for (auto i = limbs.size() - 1; i-- > 0;) {
    std::string part = std::to_string(limbs[i]);
    s += std::string(9 - part.size(), '0') + part;
  }
  return s;
}

// Halfway between two neighbouring doubles (normal or denormal), written
// to 17 to 40 significant digits, or one unit off in the last one: where
// the rounding to extended and then to double can differ from one rounding.
std::string HalfwayBetweenDoubles(SplitMix& rng) {
  std::uint64_t m;
  int power;
  if (rng.OneIn(8)) {
    m = rng.Next() & ((std::uint64_t{1} << 52) - 1);
    power = -1075;
  } else {
    m = (std::uint64_t{1} << 52) | (rng.Next() & ((std::uint64_t{1} << 52) - 1));
    power = static_cast<int>(rng.Below(2046)) - 1022 - 53;  // exponent of the double, less 53
  }
  int decimalExponent;
  std::string digits = DecimalOf(2 * m + 1, power, decimalExponent);
  auto keep = static_cast<std::size_t>(17 + rng.Below(24));
  if (digits.size() > keep) {
    decimalExponent += static_cast<int>(digits.size() - keep);
    digits.resize(keep);
  }
  switch (rng.Below(3)) {
    case 0: break;
    case 1:  // one unit up in the last digit
      for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
          ++digits[i];
          break;
        }
        digits[i] = '0';
      }
      break;
    default:  // one unit down
      for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '0') {
          --digits[i];
          break;
        }
        digits[i] = '9';
      }
  }
  // d.ddd form half the time, an integer mantissa the other half.
  if (rng.OneIn(2)) {
    int exponent = decimalExponent + static_cast<int>(digits.size()) - 1;
    return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
  }
  return digits + "e" + std::to_string(decimalExponent);
}

// v's significant digits and the decimal exponent of the first of them.
struct Decimal {
  std::string digits;
  int exponent;
};

// The fewest digits, from 17 to 20, that the reference reads back as v.
// Where none does (the conversion rounds more than once), 20 of them.
Decimal DigitsOf(double v) {
  Decimal d;
  for (int precision = 16; precision <= 19; ++precision) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", precision, v);
    std::string t = text;
    std::size_t e = t.find('e');
    d.digits = t.substr(0, 1) + t.substr(2, e - 2);
    d.exponent = std::atoi(t.c_str() + e + 1);
    if (StoredBits(d.digits + "e" + std::to_string(d.exponent - precision)) == std::bit_cast<std::uint64_t>(v)) break;
  }
  return d;
}

// The digits with the point after k of them (none where k is their
// count), and the exponent that keeps the value; the exponent is left out
// where it is 0, and written now and then with a sign and three digits.
std::string Spell(const Decimal& d, SplitMix& rng, bool usualForm) {
  auto n = static_cast<int>(d.digits.size());
  int k = 1 + static_cast<int>(rng.Below(static_cast<std::uint32_t>(n)));
  std::string t = d.digits.substr(0, static_cast<std::size_t>(k));
  if (k < n) {
    t += '.';
    t += d.digits.substr(static_cast<std::size_t>(k));
  }
  int exponent = d.exponent - (k - 1);
  bool longExponent = !usualForm && rng.OneIn(2);
  if (!usualForm && !longExponent) t.insert(t.begin(), '+');
  if (exponent != 0 || longExponent) {
    char e[16];
    std::snprintf(e, sizeof e, longExponent ? "%c%+04d" : "%c%d", rng.OneIn(2) ? 'e' : 'E', exponent);
    t += e;
  }
  return t;
}

// Mostly the grammar's own characters in the wrong places, with the odd
// byte it never takes.
std::string Refused(SplitMix& rng) {
  static constexpr char kBytes[] = "0123456789012345678901234567890123456789..........eeeeEE++++----,xX$I";
  std::string t;
  int n = 1 + static_cast<int>(rng.Below(rng.OneIn(4) ? 64 : 8));
  for (int i = 0; i < n; ++i) {
    if (rng.OneIn(30)) {
      t += static_cast<char>(33 + rng.Below(223));  // any byte above 32, high bytes included
    } else {
      t += kBytes[rng.Below(sizeof kBytes - 1)];
    }
  }
  return t;
}

}  // namespace

std::uint64_t RunSeed() {
  if (const char* s = std::getenv("PRUMER_SEED")) return std::strtoull(s, nullptr, 0);
  static const std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return seed;
}

std::uint32_t DifferentialCases() {
  if (const char* s = std::getenv("PRUMER_DIFFERENTIAL_CASES")) {
    return static_cast<std::uint32_t>(std::strtoul(s, nullptr, 10));
  }
  return PRUMER_DIFFERENTIAL_CASES;
}

std::uint64_t StoredBits(const std::string& token) {
  return reference::StoreDouble(reference::ValueOfToken(token).value).bits;
}

std::string ExactToken(double v, SplitMix& rng, bool usualForm) { return Spell(DigitsOf(v), rng, usualForm); }

std::string RandomToken(SplitMix& rng) {
  std::string t;
  switch (rng.Below(16)) {
    case 0: case 1: case 2: case 3: case 4: case 5: t = AnyStructure(rng); break;
    case 6: case 7: case 8: t = LongMantissa(rng); break;
    case 9: case 10: t = NearALimit(rng); break;
    case 11: case 12: t = HalfwayBetweenDoubles(rng); break;
    default: t = Refused(rng); break;
  }
  if (t.empty()) t = ".";
  if (t.size() > 64) t.resize(64);  // cut as a stream cuts it, often mid-exponent
  if (rng.OneIn(10) && t.size() < 64 && t[0] != '-' && t[0] != '+') t.insert(0, 1, rng.OneIn(2) ? '-' : '+');
  return t;
}

}  // namespace prumer::testing
