// TextToReal against the exact reference, to the bit.
#include <gtest/gtest.h>

#include <string>

#include "number_text/text_to_real.h"
#include "differential/agreement_assertion.h"
#include "differential/token_generator.h"
#include "support/run_floating_point.h"

namespace prumer {
namespace {

using testing::AgreesWithReference;

::testing::AssertionResult Converts(const std::string& token) {
  TextToRealResult r = TextToReal(token);
  return AgreesWithReference(token, r.ok, r.overflow, r.value);
}

// Tokens a fast digit loop gets wrong when it miscounts: the long
// mantissas that once read ten times too large, and a digit run ending at
// every place, one by one, inside an eight-byte block, at 19 digits and
// beyond, in the integer part, the fraction or both.
TEST(TextToRealDifferential, DigitRunsEndingAnywhere) {
  testing::RunFloatingPoint fp;
  for (const char* token : {"6.5376867094501648715", "1.2345678901234567890",
                            "0.82718398292223151127824515100296603514038208431326452124749160",
                            "1.234567890123456789", "12345678901234567890", "18446744073709551615",
                            "18446744073709551616", "99999999999999999999", "0.0000000000000000000000001234567890123"}) {
    EXPECT_TRUE(Converts(token));
  }
  testing::SeededCases seeded(0);
  testing::SplitMix& rng = seeded.rng;
  for (int integer = 0; integer <= 30; ++integer) {
    for (int fraction = 0; integer + fraction <= 62; ++fraction) {
      for (int fill = 0; fill < 3; ++fill) {
        std::string token;
        for (int i = 0; i < integer; ++i) token += static_cast<char>('0' + (i == 0 ? 1 + rng.Below(9) : rng.Below(10)));
        if (fraction > 0 || fill == 1) token += '.';
        for (int i = 0; i < fraction; ++i) token += static_cast<char>('0' + rng.Below(10));
        if (fill == 2 && token.size() < 60) token += "e" + std::to_string(static_cast<int>(rng.Below(60)) - 30);
        if (token.empty()) continue;
        EXPECT_TRUE(Converts(token));
      }
    }
  }
}

TEST(TextToRealDifferential, RandomTokens) {
  testing::RunFloatingPoint fp;
  testing::SeededCases seeded(4);
  testing::SplitMix& rng = seeded.rng;
  std::uint32_t cases = testing::DifferentialCases();
  int failures = 0;
  for (std::uint32_t i = 0; i < cases && failures < 10; ++i) {
    std::string token = testing::RandomToken(rng);
    ::testing::AssertionResult agrees = Converts(token);
    if (!agrees) ++failures;
    EXPECT_TRUE(agrees) << "case " << i;
  }
  RecordProperty("tokens", static_cast<int>(cases));
}

}  // namespace
}  // namespace prumer
