// The run's floating-point environment for the length of a scope, so that
// the arithmetic is tested under the faults the program itself leaves
// unmasked; the test framework's own environment comes back afterwards.
#pragma once

#include <cfenv>

#include "failure/fp_environment.h"

namespace prumer::testing {

class RunFloatingPoint {
 public:
  RunFloatingPoint() {
    std::fegetenv(&saved_);
    ResetFloatingPoint();
  }
  ~RunFloatingPoint() { std::fesetenv(&saved_); }
  RunFloatingPoint(const RunFloatingPoint&) = delete;
  RunFloatingPoint& operator=(const RunFloatingPoint&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace prumer::testing
