// Whole dialogues against the exact reference: the bytes on standard
// output, the exit code, the count, the mean's bits and the class of a
// fatal report.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "differential/agreement_assertion.h"
#include "differential/dialogue_agreement.h"
#include "differential/mean_edges.h"
#include "differential/sum_ties.h"
#include "differential/token_generator.h"
#include "reference/reference.h"

namespace prumer {
namespace {

// A -0 goes on: it is no negative value.
bool GoesOn(const std::string& token) {
  reference::TokenValue v = reference::ValueOfToken(token);
  bool zero = (v.value.signExp & 0x7FFF) == 0 && v.value.sig == 0;
  if (!v.isNumber || v.overflow || ((v.value.signExp >> 15) != 0 && !zero)) return false;
  if ((v.value.signExp & 0x7FFF) == 0x7FFF) return false;
  return !reference::StoreDouble(v.value).overflow;
}

// Lines that mostly go on: non-negative numbers, blank lines, words after a
// number, CR LF; now and then a refused token, a byte 26 or an early end.
std::string RandomDialogue(testing::SplitMix& rng) {
  std::uint32_t lines = rng.OneIn(10) ? 200 + rng.Below(2000) : 1 + rng.Below(40);
  std::string input;
  for (std::uint32_t i = 0; i < lines; ++i) {
    if (rng.OneIn(15)) {
      input += rng.OneIn(2) ? "\n" : " \t \r\n";
      continue;
    }
    std::string token = testing::RandomToken(rng);
    // Keep most lines going: a refused token, a negative value, an
    // infinity or an overflow ends the collection or the run at once.
    if (!rng.OneIn(lines * 2)) {
      while (!GoesOn(token)) token = testing::RandomToken(rng);
    }
    input += token;
    if (rng.OneIn(6)) input += " -1 more words";
    input += rng.OneIn(5) ? "\r\n" : "\n";
  }
  switch (rng.Below(6)) {
    case 0: break;                       // the input ends the collection
    case 1: input += "\x1A" "5\n"; break;  // so does a byte 26
    default: input += "-1\n\n"; break;
  }
  return input;
}

// Dialogues that make makes from the run's seed (its own stream of it),
// each against the reference; five that differ are enough to show.
template <class Make>
void ExpectDialoguesAgree(std::uint64_t stream, std::uint32_t dialogues, Make make) {
  testing::SeededCases seeded(stream);
  int failures = 0;
  for (std::uint32_t i = 0; i < dialogues && failures < 5; ++i) {
    std::string input = make(seeded.rng);
    std::string differs = testing::DialogueDisagreement(input, seeded.rng);
    if (!differs.empty()) ++failures;
    EXPECT_EQ(differs, "") << "dialogue " << i;
  }
}

TEST(DialogueDifferential, RandomDialogues) {
  ExpectDialoguesAgree(3, testing::DifferentialCases() / 100, RandomDialogue);
}

// Runs whose sums the double rounding decides, ended by a negative line:
// the mean's bits show the last sum (for two lines, exactly: the division
// by 2 only moves the exponent).
TEST(DialogueDifferential, SumsAtDoubleRoundingTies) {
  ExpectDialoguesAgree(4, testing::DifferentialCases() / 50, [](testing::SplitMix& rng) {
    std::string input;
    int lines = rng.OneIn(2) ? 2 : 2 + static_cast<int>(rng.Below(20));
    for (const testing::SumTieLine& line : testing::SumTieRun(rng, lines)) {
      if (!line.usualForm) input += ' ';
      input += line.token;
      input += '\n';
    }
    return input + "-1\n\n";
  });
}

// A value in the top binade and one from 2^967 to 2^972, around half the
// largest double's last place (2^970): where the sum of the two still
// rounds to a finite double, and where it reaches the overflow threshold.
TEST(DialogueDifferential, SumsAtTheOverflowThreshold) {
  ExpectDialoguesAgree(6, testing::DifferentialCases() / 100, [](testing::SplitMix& rng) {
    auto token = [](std::uint64_t exponentField, std::uint64_t mantissa) {
      char text[32];
      std::snprintf(text, sizeof text, "%.17g", std::bit_cast<double>(exponentField << 52 | mantissa));
      return std::string(text);
    };
    constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;
    std::string top = token(rng.OneIn(4) ? 2045 : 2046, rng.OneIn(4) ? kMantissa : rng.Next() & kMantissa);
    std::string small = token(1023 + 967 + rng.Below(6), rng.OneIn(8) ? 0 : rng.Next() & kMantissa);
    return top + "\n" + small + "\n-1\n\n";
  });
}

// A value and zeros whose mean the double rounding decides: a division
// rounded once gives another mean in about half of them. Each has more than
// 2048 lines.
TEST(DialogueDifferential, MeansAtDoubleRoundingTies) {
  ExpectDialoguesAgree(5, testing::DifferentialCases() / 2000, [](testing::SplitMix& rng) {
    std::string input;
    for (const std::string& line : testing::MeanTieLines(rng)) input += line + "\n";
    return input + "-1\n\n";
  });
}

// Means at the edges of the printed form, each edge drawn as often as the
// others however few means it has: powers of ten, whose y of 10^18 is the
// one that takes 19 digits, and means just below them, whose 15 nines carry
// into the exponent or just fail to.
TEST(DialogueDifferential, MeansAtTheEdgesOfThePrintedForm) {
  const std::vector<testing::MeanEdge>& edges = testing::MeanEdges();
  // An edge that no mean reaches would pass unseen.
  for (const testing::MeanEdge& edge : edges) ASSERT_FALSE(edge.means.empty()) << edge.what;
  ExpectDialoguesAgree(7, testing::DifferentialCases() / 100, [&edges](testing::SplitMix& rng) {
    const testing::MeanEdge& edge = edges[rng.Below(static_cast<std::uint32_t>(edges.size()))];
    return testing::DialogueWithMean(edge.means[rng.Below(static_cast<std::uint32_t>(edge.means.size()))], rng);
  });
}

}  // namespace
}  // namespace prumer
