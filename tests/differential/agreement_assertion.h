// The agreement with the reference as a test assertion.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "differential/agreement.h"

namespace prumer::testing {

inline ::testing::AssertionResult AgreesWithReference(std::string_view token, bool isNumber, bool overflow,
                                                      Extended value) {
  std::string differs = Disagreement(token, isNumber, overflow, value);
  if (differs.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differs;
}

}  // namespace prumer::testing
