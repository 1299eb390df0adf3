// The software extended type: unpacked form and the operations behind Extended.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "numeric/extended_type.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

inline Extended Pack(bool sign, int exp, std::uint64_t sig) {
  return {sig, static_cast<std::uint16_t>((sign ? 0x8000 : 0) | exp)};
}
inline Extended Infinity(bool sign) { return Pack(sign, kExtendedMaxExp, kIntegerBit); }
inline Extended Zero(bool sign) { return Pack(sign, 0, 0); }
inline Extended DefaultNaN() { return Pack(true, kExtendedMaxExp, 0xC000000000000000ULL); }
inline Extended Negate(Extended a) { return {a.sig, static_cast<std::uint16_t>(a.signExp ^ 0x8000)}; }

inline Extended FromUint64(std::uint64_t v) {
  if (v == 0) return Zero(false);
  int shift = std::countl_zero(v);
  return Pack(false, kExtendedBias + 63 - shift, v << shift);
}

// The ends of RoundPackExtended's range: denormals and zero below, a carry
// into infinity at the top.
Extended RoundPackExtendedAtTheEnds(bool sign, int exp, std::uint64_t sig, std::uint64_t extra);

// Rounds sig * 2^(exp - 16383 - 63), with extra as 64 further fraction bits
// (their top bit is the half), to a packed extended. sig has its top bit set,
// or exp is 1 and the value is a denormal. Every soft operation ends here;
// away from the ends of the range it is one step, inline.
inline Extended RoundPackExtended(bool sign, int exp, std::uint64_t sig, std::uint64_t extra) {
  if (exp < 2 || exp > kExtendedMaxExp - 2) [[unlikely]]
    return RoundPackExtendedAtTheEnds(sign, exp, sig, extra);
  if (RoundsUp(sig, extra)) {
    ++sig;
    if (sig == 0) {  // carried out of the significand: 2^64 = 1.0 at the next exponent
      sig = kIntegerBit;
      ++exp;
    }
  }
  return Pack(sign, exp, sig);
}

// The double rounding rule lives here: 53 bits, gradual underflow, and the
// 2^1024 - 2^970 threshold as the overflow signal.
DoubleStore RoundPackDouble(bool sign, int exp, std::uint64_t sig);

// Finite, not zero, and with the integer bit set: the operands the usual
// paths of the operations below take inline.
inline bool IsNormal(Extended a) {
  int e = ExponentField(a);
  return e != 0 && e != kExtendedMaxExp && (a.sig & kIntegerBit) != 0;
}

// The cores of the operations, shared by their inline paths and by their
// general forms, which handle the special operands and then come here.
// Exponents are biased; a denormal's is 1 with its significand as it stands
// for addition, and below 1 with its significand normalised for the others.
inline Extended AddMagnitudes(bool sign, int expA, std::uint64_t sigA, int expB, std::uint64_t sigB) {
  if (expA < expB) {
    std::swap(expA, expB);
    std::swap(sigA, sigB);
  }
  U128 bAligned = ShiftRightJam(sigB, 0, expA - expB);
  std::uint64_t sum = sigA + bAligned.hi;
  std::uint64_t extra = bAligned.lo;
  int exp = expA;
  if (sum < sigA) {  // carry into a 65th bit: shift it back in
    extra = (sum << 63) | (extra >> 1) | (extra & 1);
    sum = (sum >> 1) | kIntegerBit;
    ++exp;
  }
  return RoundPackExtended(sign, exp, sum, extra);
}

// Both significands lie in [2^63, 2^64), so the product lies in [2^126, 2^128).
inline Extended MultiplySignificands(bool sign, int exp, std::uint64_t sigA, std::uint64_t sigB) {
  U128 p = Mul64To128(sigA, sigB);
  if ((p.hi & kIntegerBit) == 0) {
    p.hi = (p.hi << 1) | (p.lo >> 63);
    p.lo <<= 1;
    --exp;
  }
  return RoundPackExtended(sign, exp, p.hi, p.lo);
}

// sigA / sigB lies in (1/2, 2). A numerator of sigA * 2^63 when sigA >= sigB,
// else sigA * 2^64, gives a quotient in [2^63, 2^64).
inline Extended DivideSignificands(bool sign, int exp, std::uint64_t sigA, std::uint64_t sigB) {
  std::uint64_t hi = sigA, lo = 0;
  if (sigA >= sigB) {
    lo = hi << 63;
    hi >>= 1;
  } else {
    --exp;
  }
  QuotientRemainder q = Div128By64(hi, lo, sigB);
  // The remainder against half the divisor tells what the dropped bits are:
  // above, at or below a half, or nothing. (2 * remainder is compared as
  // remainder against divisor - remainder, which cannot overflow.)
  std::uint64_t extra = 0;
  if (q.remainder != 0) {
    std::uint64_t otherPart = sigB - q.remainder;
    extra = q.remainder > otherPart ? 0xC000000000000000ull : q.remainder == otherPart ? kIntegerBit : 1;
  }
  return RoundPackExtended(sign, exp, q.quotient, extra);
}

// Every pair of operands, special ones included.
Extended AddInGeneral(Extended a, Extended b);
Extended MulInGeneral(Extended a, Extended b);
Extended DivInGeneral(Extended a, Extended b);

// The usual operands, normal ones (of one sign, for a sum), take the core
// inline.
inline Extended Add(Extended a, Extended b) {
  if (SignBit(a) == SignBit(b) && IsNormal(a) && IsNormal(b))
    return AddMagnitudes(SignBit(a), ExponentField(a), a.sig, ExponentField(b), b.sig);
  return AddInGeneral(a, b);
}
inline Extended Mul(Extended a, Extended b) {
  if (IsNormal(a) && IsNormal(b))
    return MultiplySignificands(SignBit(a) != SignBit(b), ExponentField(a) + ExponentField(b) - kExtendedBias + 1,
                                a.sig, b.sig);
  return MulInGeneral(a, b);
}
inline Extended Div(Extended a, Extended b) {
  if (IsNormal(a) && IsNormal(b))
    return DivideSignificands(SignBit(a) != SignBit(b), ExponentField(a) - ExponentField(b) + kExtendedBias, a.sig,
                              b.sig);
  return DivInGeneral(a, b);
}
bool Less(Extended a, Extended b);

// Zeros, subnormals, infinities and NaNs.
Extended FromDoubleSpecial(double d);
DoubleStore ToDoubleGeneral(Extended a);

// A normal double widens by moving its fields.
struct Widened {
  bool normal;  // the fields below hold only for a normal double
  bool sign;
  int exp;
  std::uint64_t sig;
};
inline Widened Widen(double d) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  int exp = static_cast<int>((bits >> 52) & 0x7FF);
  return {exp != 0 && exp != 0x7FF, (bits >> 63) != 0, exp - 1023 + kExtendedBias,
          kIntegerBit | ((bits & 0xFFFFFFFFFFFFFull) << 11)};
}
inline Extended FromDouble(double d) {
  Widened w = Widen(d);
  return w.normal ? Pack(w.sign, w.exp, w.sig) : FromDoubleSpecial(d);
}

// The normal range of RoundPackDouble: sig (top bit set) times 2^(e - 63)
// with -1022 <= e <= 1023 keeps its top 53 bits, nearest, ties to even; a
// carry out of 2^1024 is the overflow.
inline DoubleStore RoundPackNormalDouble(bool sign, int e, std::uint64_t sig) {
  std::uint64_t kept = sig >> 11;
  std::uint64_t rest = sig << 53;
  if (RoundsUp(kept, rest)) {
    ++kept;
    if (kept == (std::uint64_t{1} << 53)) {  // carried into the next binade
      kept >>= 1;
      if (++e >= 1024) return {0.0, true};
    }
  }
  std::uint64_t bits = (static_cast<std::uint64_t>(sign) << 63) | (static_cast<std::uint64_t>(e + 1023) << 52) |
                       (kept & 0xFFFFFFFFFFFFFull);
  return {std::bit_cast<double>(bits), false};
}

// A value in the normal double range rounds right here.
inline DoubleStore ToDouble(Extended a) {
  int e = ExponentField(a) - kExtendedBias;
  if (e < -1022 || e > 1023 || (a.sig & kIntegerBit) == 0) return ToDoubleGeneral(a);
  return RoundPackNormalDouble(SignBit(a), e, a.sig);
}

// Two doubles widened, added in extended and rounded back: the usual pair,
// normal doubles of one sign, goes straight to the core of the sum.
inline DoubleStore AddDoubles(double a, double b) {
  Widened wa = Widen(a), wb = Widen(b);
  // (Qualified: the arguments' namespace holds the build's own operations.)
  if (wa.normal && wb.normal && wa.sign == wb.sign) {
    return soft::ToDouble(AddMagnitudes(wa.sign, wa.exp, wa.sig, wb.exp, wb.sig));
  }
  return soft::ToDouble(soft::Add(soft::FromDouble(a), soft::FromDouble(b)));
}

}  // namespace prumer::soft
