#include "differential/mean_edges.h"

#include <bit>
#include <cmath>
#include <iterator>

#include "reference/reference.h"

namespace prumer::testing {

namespace {

constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000;

// Where y lies. From 10^18 on it has 19 digits; below, 18, whose 16th is
// rounded half up into the 15 kept.
struct Window {
  const char* what;
  std::uint64_t low;
  std::uint64_t high;
};
constexpr Window kWindows[] = {
    {"y = 10^18: 19 digits, a 1 and zeros", kTenTo18, kTenTo18},
    {"y above 10^18, its 16th digit of 19 a 0", kTenTo18 + 1, kTenTo18 + 999},
    {"15 nines and a 9: a carry into the exponent", kTenTo18 - 100, kTenTo18 - 1},
    {"15 nines and a 6 to 8: a carry into the exponent", kTenTo18 - 400, kTenTo18 - 101},
    {"15 nines and a 5: half up, a carry into the exponent", kTenTo18 - 500, kTenTo18 - 401},
    {"15 nines and a 5 and zeros: exactly half, a carry", kTenTo18 - 500, kTenTo18 - 500},
    {"15 nines and a 4: no carry", kTenTo18 - 600, kTenTo18 - 501},
};

std::vector<MeanEdge> SortedMeans() {
  std::vector<MeanEdge> edges{{"what 1e<n> reads as", {}}};
  for (const Window& w : kWindows) edges.push_back({w.what, {}});
  for (int n = -323; n <= 308; ++n) {
    std::uint64_t power = StoredBits("1e" + std::to_string(n));
    edges[0].means.push_back({power, n});
    // A unit moves y by 111 to 222 for a normal mean: 16 of them reach
    // past every window.
    for (std::int64_t u = -16; u <= 16; ++u) {
      if (static_cast<std::int64_t>(power) + u < 1) continue;
      std::uint64_t mean = power + static_cast<std::uint64_t>(u);
      std::uint64_t y = reference::ExponentDigits(reference::FromDoubleBits(mean)).y;
      for (std::size_t i = 0; i < std::size(kWindows); ++i) {
        if (y >= kWindows[i].low && y <= kWindows[i].high) edges[i + 1].means.push_back({mean, n});
      }
    }
  }
  return edges;
}

// 10^n in one of the ways a person writes it.
std::string PowerOfTen(int n, SplitMix& rng) {
  if (rng.OneIn(4)) {
    if (n >= 0 && n <= 22) return std::string(1, '1').append(static_cast<std::size_t>(n), '0');
    if (n < 0 && n >= -6) return std::string("0.").append(static_cast<std::size_t>(-n - 1), '0').append("1");
  }
  struct Form {
    const char* mantissa;
    int exponentOffset;
  };
  static constexpr Form kForms[] = {{"1e", 0}, {"10e", -1}, {"0.1E", 1}, {"1000e", -3}};
  const Form& form = kForms[rng.Below(4)];
  std::string t = form.mantissa;
  t += std::to_string(n + form.exponentOffset);
  return t;
}

}  // namespace

const std::vector<MeanEdge>& MeanEdges() {
  static const std::vector<MeanEdge> edges = SortedMeans();
  return edges;
}

std::string DialogueWithMean(const EdgeMean& mean, SplitMix& rng) {
  auto line = [&rng](std::uint64_t bits) {
    return ExactToken(std::bit_cast<double>(bits), rng, !rng.OneIn(4)) + "\n";
  };
  std::string lines;
  switch (rng.Below(3)) {
    case 0: {
      // Their sum is twice the mean, exactly, where both share its binade.
      std::uint64_t j = 1 + rng.Below(1u << rng.Below(24));
      if (j < mean.bits) lines = line(mean.bits - j) + line(mean.bits + j);
      break;
    }
    case 1: {
      // 2^s times the mean and 2^s - 1 zeros: exact both ways.
      int shift = 1 + static_cast<int>(rng.Below(6));
      double multiple = std::ldexp(std::bit_cast<double>(mean.bits), shift);
      if (!std::isfinite(multiple)) break;
      lines = line(std::bit_cast<std::uint64_t>(multiple));
      for (int i = 1; i < 1 << shift; ++i) lines += "0\n";
      break;
    }
    default: {
      std::string power = PowerOfTen(mean.power, rng);
      if (StoredBits(power) == mean.bits) lines = power + "\n";
      break;
    }
  }
  // Where the shape misses the mean (a sum past the largest double, a value
  // in another binade), the mean on a line of its own.
  std::string input = lines + "-1\n\n";
  if (lines.empty() || reference::RunDialogue(input).meanBits != mean.bits) input = line(mean.bits) + "-1\n\n";
  return input;
}

}  // namespace prumer::testing
