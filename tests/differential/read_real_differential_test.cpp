// ReadReal through the real stream against the exact reference: tokens in
// the buffer, across refills cut at every place, and the first of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console_hooks.h"
#include "console/io_result.h"
#include "number_text/read_real.h"
#include "console/text_stream.h"
#include "differential/agreement_assertion.h"
#include "differential/token_generator.h"
#include "support/fake_platform.h"
#include "support/run_floating_point.h"

namespace prumer {
namespace {

using testing::AgreesWithReference;
using testing::FakePlatformScope;

// ReadReal's overflow reaches the error hook, which must not return: here
// it throws, so the test sees the decision and the stream stays usable.
struct OverflowRaised {};
[[noreturn]] void ThrowOverflow(int kind, const void*) {
  if (kind != kErrorOverflow) std::abort();
  throw OverflowRaised{};
}

// Under the run's floating-point environment, with the throwing hook.
class ReadRealDifferential : public ::testing::Test {
 protected:
  ReadRealDifferential() { SetErrorHook(ThrowOverflow); }
  ~ReadRealDifferential() override { SetErrorHook(nullptr); }

 private:
  testing::RunFloatingPoint fp_;
};

// One ReadReal, judged against the reference for the token expected next.
::testing::AssertionResult ReadsAs(const std::string& token) {
  bool found = false;
  bool overflow = false;
  Extended value{};
  try {
    value = ReadReal(StdIn, found);
  } catch (const OverflowRaised&) {
    overflow = true;
    found = true;
  }
  if (!found) return ::testing::AssertionFailure() << testing::Quoted(token) << ": no token found";
  bool isNumber = TakeIoResult() != kInvalidNumericInput;
  return AgreesWithReference(token, isNumber, overflow, value);
}

std::string Separator(testing::SplitMix& rng) {
  static const char* const kAfter[] = {"\n", "\n", "\n", "\r\n", " \n", "\t rest\n", "  \n\n"};
  return kAfter[rng.Below(sizeof kAfter / sizeof kAfter[0])];
}

// Lines of random tokens, handed over in reads of random sizes, or read
// ahead in blocks of random sizes: most tokens lie in the buffer, some
// run across a refill at whatever place it falls.
TEST_F(ReadRealDifferential, LinesInReadsOfAnySize) {
  testing::SeededCases seeded(1);
  testing::SplitMix& rng = seeded.rng;
  std::uint32_t cases = testing::DifferentialCases();
  constexpr std::uint32_t kBatch = 500;
  int failures = 0;
  for (std::uint32_t done = 0; done < cases && failures < 10; done += kBatch) {
    FakePlatformScope fake;
    std::vector<std::string> tokens;
    std::string input;
    for (std::uint32_t i = 0; i < kBatch; ++i) {
      tokens.push_back(testing::RandomToken(rng));
      input += tokens.back();
      // A 65th byte right after 64 stays in the stream for the discard.
      if (tokens.back().size() == 64 && rng.OneIn(2)) input += "7x";
      input += Separator(rng);
    }
    if (done / kBatch % 2 == 1) {
      fake->input = testing::ReadAheadScript(input, rng.OneIn(2), static_cast<std::int32_t>(64 + rng.Below(2000)),
                                             static_cast<std::int32_t>(1 + rng.Below(rng.OneIn(4) ? 300 : 40)));
    } else {
      for (std::size_t at = 0; at < input.size();) {
        std::size_t n = 1 + rng.Below(rng.OneIn(4) ? 300 : 40);
        fake->AddInput(input.substr(at, n));
        at += n;
      }
    }
    for (const std::string& token : tokens) {
      ::testing::AssertionResult agrees = ReadsAs(token);
      if (!agrees) ++failures;
      EXPECT_TRUE(agrees);
      DiscardLine(StdIn);
    }
    // Every token was taken: what is left is at most a blank line.
    for (int c = ReadChar(StdIn); c != kEndOfInput; c = ReadChar(StdIn)) EXPECT_LE(c, ' ');
  }
}

// Each token as the first read of a run, after some blanks, its bytes
// split between two reads at a random place (or at every place, for the
// tokens that the digit loop's boundaries make interesting). Read ahead,
// the cut is the end of a pipe's copy.
void ReadAsFirstToken(const std::string& token, std::size_t cut, const std::string& before,
                      const std::string& after, bool readAhead) {
  FakePlatformScope fake;
  std::string input = before + token + after;
  std::size_t at = before.size() + cut;
  if (readAhead) {
    fake->input = testing::ReadAheadScript(input, true, kInputBlock, static_cast<std::int32_t>(std::max<std::size_t>(at, 1)));
  } else {
    // A read of no bytes would be the end of the input: no empty piece.
    if (at > 0) fake->AddInput(input.substr(0, at));
    if (at < input.size()) fake->AddInput(input.substr(at));
  }
  ::testing::AssertionResult agrees = ReadsAs(token);
  EXPECT_TRUE(agrees) << "cut after " << cut << " bytes of the token" << (readAhead ? ", read ahead" : "");
}

TEST_F(ReadRealDifferential, FirstTokenCutByARefill) {
  testing::SeededCases seeded(2);
  testing::SplitMix& rng = seeded.rng;
  for (const char* token : {"6.5376867094501648715", "1.2345678901234567890", "123456.7890123456789012",
                            "0.82718398292223151127824515100296603514038208431326452124749160",
                            "1.19e4932", "1e5120", "-1e309", "12x", "1234567890123456789012345678901234567890",
                            "4.9406564584124654e-324"}) {
    std::string t = token;
    for (std::size_t cut = 0; cut <= t.size(); ++cut) {
      for (bool readAhead : {false, true}) {
        ReadAsFirstToken(t, cut, std::string(rng.Below(130), ' '), rng.OneIn(2) ? "\n" : "", readAhead);
      }
    }
  }
  std::uint32_t cases = testing::DifferentialCases() / 4;
  for (std::uint32_t i = 0; i < cases && !HasFailure(); ++i) {
    std::string token = testing::RandomToken(rng);
    std::size_t cut = rng.Below(static_cast<std::uint32_t>(token.size()) + 1);
    std::string before(rng.Below(4) == 0 ? 120 + rng.Below(16) : rng.Below(4), ' ');
    ReadAsFirstToken(token, cut, before, rng.OneIn(3) ? "" : Separator(rng), rng.OneIn(2));
  }
}

}  // namespace
}  // namespace prumer
