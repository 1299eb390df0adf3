// The agreement with the reference as a test assertion, and the seed of
// the random cases.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "differential/agreement.h"
#include "differential/token_generator.h"

namespace prumer::testing {

inline ::testing::AssertionResult AgreesWithReference(std::string_view token, bool isNumber, bool overflow,
                                                      Extended value) {
  std::string differs = Disagreement(token, isNumber, overflow, value);
  if (differs.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differs;
}

// Random cases from the run's seed (each test its own stream of it), with
// the seed told beside every failure of the scope, to repeat the run.
class SeededCases {
 public:
  explicit SeededCases(std::uint64_t stream)
      : trace_(__FILE__, __LINE__, "PRUMER_SEED=" + std::to_string(RunSeed())), rng(RunSeed() + stream) {}

 private:
  ::testing::ScopedTrace trace_;

 public:
  SplitMix rng;
};

}  // namespace prumer::testing
