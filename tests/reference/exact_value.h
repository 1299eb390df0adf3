// The exact values that the operations produce before rounding, and the one
// rounding rule that turns them into a format's numbers.
#pragma once

#include <cstdint>

#include "reference/big_integer.h"
#include "reference/reference.h"

namespace prumer::reference {

// (-1)^negative * numerator / denominator * 2^exponent, denominator > 0.
struct ExactValue {
  bool negative = false;
  BigInteger numerator;
  BigInteger denominator{1};
  std::int64_t exponent = 0;
};

// A binary format with a fixed number of significand bits, the weight of the
// last bit of its denormals, and its largest binary exponent.
struct BinaryFormat {
  int precision;
  std::int64_t denormalQuantum;
  std::int64_t maxExponent;
};
inline constexpr BinaryFormat kExtendedFormat{64, -16445, 16383};
inline constexpr BinaryFormat kDoubleFormat{53, -1074, 1023};

// significand * 2^exponent, significand < 2^precision; zero when the value
// rounded to zero; overflow when the rounded magnitude is past maxExponent.
struct RoundedSignificand {
  std::uint64_t significand = 0;
  std::int64_t exponent = 0;
  bool overflow = false;
};

// The nearest number of the format to a non-zero exact value (ties to the
// even significand), with gradual underflow below the normal range.
RoundedSignificand RoundToFormat(const ExactValue& v, BinaryFormat format);

// Rounds to extended: the value, or an infinity with overflow set. An exact
// zero gives a zero with the given sign.
Rounded RoundToExtended(const ExactValue& v);

// The classes of an extended value and its exact value when finite.
bool IsInfinity(Ext80 v);
bool IsNaN(Ext80 v);
bool IsZero(Ext80 v);
bool IsNegative(Ext80 v);
ExactValue ExactOf(Ext80 v);  // v finite

Ext80 Infinity(bool negative);
Ext80 Zero(bool negative);
Ext80 Indefinite();  // the quiet NaN of an invalid operation

}  // namespace prumer::reference
