// An independent, exact model of the number path and of the dialogue's
// arithmetic, written from the definitions: big integers and one rounding
// rule, no code shared with the program. It is slow on purpose: every step
// says what it computes, so a reader checks the arithmetic, not a trick.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace prumer::reference {

// An x87 extended value as its bits: sign and 15-bit biased exponent, and
// the 64-bit significand with its explicit integer bit.
struct Ext80 {
  std::uint16_t signExp = 0;
  std::uint64_t sig = 0;
  bool operator==(const Ext80&) const = default;
};

// Each operation is the exact result rounded once to a 64-bit significand,
// to nearest, ties to even, with the extended exponent range (denormals
// below 2^-16382). A result beyond the largest finite extended sets
// overflow; the value is then +-infinity.
struct Rounded {
  Ext80 value;
  bool overflow = false;
};
Rounded Add(Ext80 a, Ext80 b);
Rounded Mul(Ext80 a, Ext80 b);
Rounded Div(Ext80 a, Ext80 b);  // b is never zero here
Ext80 FromUint64(std::uint64_t v);      // exact
Ext80 FromDoubleBits(std::uint64_t bits);  // exact widening

// The nearest extended to 10^n (n >= 0): the entries of the three tables.
Ext80 NearestPowerOfTen(int n);

// v * 10^e by the three-table steps (v >= 0), with the 5120 limits; the
// overflow flag says a step left the extended range.
Rounded ScaleByPowerOfTen(Ext80 v, std::int64_t e);

// The grammar alone.
bool IsNumber(std::string_view token);

// A token (1 to 64 bytes, none of code 0 to 32) as the conversion defines
// it: digits accumulated by v * 10 then + d, each rounded; scaled; signed.
// Not a number: value holds the digits accumulated before the failing
// byte, unsigned and unscaled, and overflow is false.
struct TokenValue {
  bool isNumber = false;
  bool overflow = false;  // the scaling left the extended range
  Ext80 value;
};
TokenValue ValueOfToken(std::string_view token);

// Storing into a double: 53 bits, nearest, ties to even, gradual underflow;
// a finite magnitude >= 2^1024 - 2^970 is an overflow (bits then 0).
struct StoredDouble {
  std::uint64_t bits = 0;
  bool overflow = false;
};
StoredDouble StoreDouble(Ext80 v);

// The exponent form of a value for a width (the program uses 23).
std::string ExponentText(Ext80 v, int width);

// The integer that the exponent form takes its digits from: the finite v's
// magnitude scaled by 10^-k into 1..16, times 10^17, rounded to an integer.
// Its 18 digits, or 19 from 10^18 on, are rounded to the form's width.
struct FormDigits {
  std::uint64_t y = 0;
  std::int64_t k = 0;
};
FormDigits ExponentDigits(Ext80 v);

// The whole dialogue over one complete standard input, written to a file:
// what standard output receives, the exit code, and for a fatal report its
// class and, for an overflow, where it happened.
struct Dialogue {
  enum class Ending { Normal, InvalidInput, Overflow };
  enum class OverflowPlace { None, InRead, StoreOfValue, StoreOfSum };
  Ending ending = Ending::Normal;
  OverflowPlace place = OverflowPlace::None;
  std::string out;     // prompt line, and the report line of a normal run
  int exitCode = 0;
  std::int64_t count = 0;
  std::uint64_t meanBits = 0;  // the mean as stored (+0 when nothing was counted)
};
Dialogue RunDialogue(std::string_view input);

}  // namespace prumer::reference
