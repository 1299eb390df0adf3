// Every table entry against 10^n computed exactly and rounded independently.
#include <gtest/gtest.h>

#include "number_text/powers_of_ten.h"
#include "support/exact.h"

namespace prumer {
namespace {

// Compares significand and sign-exponent word separately with the exact power rounded to extended,
// so an entry wrong in its last bit fails and the message names the power.
void ExpectNearest(const Extended& entry, int n) {
  Extended expected = testing::BigUnsigned::PowerOfTen(n).NearestExtended();
  EXPECT_EQ(entry.sig, expected.sig) << "10^" << n;
  EXPECT_EQ(entry.signExp, expected.signExp) << "10^" << n;
}

TEST(PowersOfTen, LowTableHoldsTheNearestValues) {
  for (int n = 0; n < 32; ++n) ExpectNearest(PowersOfTenLow[n], n);
}

TEST(PowersOfTen, MidTableHoldsTenTo32k) {
  for (int k = 0; k < 16; ++k) ExpectNearest(PowersOfTenMid[k], 32 * k);
}

// One entry from each table multiplies to 10^(low + 32 mid + 512 high), with 512 * 9 = 4608 the
// last step here.
TEST(PowersOfTen, HighTableHoldsTenTo512k) {
  for (int k = 0; k < 10; ++k) ExpectNearest(PowersOfTenHigh[k], 512 * k);
}

}  // namespace
}  // namespace prumer
