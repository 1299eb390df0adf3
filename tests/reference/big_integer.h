// A non-negative integer of any size, as 32-bit limbs, least significant
// first, with no zero limb at the top. Only what exact rounding needs: sums,
// differences, products, shifts, comparison and division with remainder.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace prumer::reference {

// Zero is the empty vector, and with no zero limb on top each value has exactly one form. Equality
// can therefore compare limb by limb and the ordering can go by size first. An operation that may
// leave zeros on top must call Trim before its result is compared or measured.
class BigInteger {
 public:
  BigInteger() = default;
  explicit BigInteger(std::uint64_t v) {
    while (v != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }

  static BigInteger PowerOfTwo(std::size_t n) { return BigInteger(1) << n; }

  bool IsZero() const { return limbs_.empty(); }

  std::size_t BitLength() const {
    if (limbs_.empty()) return 0;
    std::size_t bits = 32 * (limbs_.size() - 1);
    // Counts the bits in use in the top limb. For 2^32, limbs {0, 1}, the 32 bits below it plus 1
    // make 33.
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  // A bit past the top limb reads as 0.
  bool Bit(std::size_t n) const {
    const std::size_t limb = n / 32;
    return limb < limbs_.size() && ((limbs_[limb] >> (n % 32)) & 1u) != 0;
  }

  // Whether any of the bits 0 .. n-1 is set.
  bool AnyBitBelow(std::size_t n) const {
    // Limbs wholly below n are tested first, then the low n % 32 bits of the next. With n = 40
    // that is limb 0 and bits 0 to 7 of limb 1. The clamp keeps a large n from reading past the
    // top.
    const std::size_t whole = std::min(n / 32, limbs_.size());
    for (std::size_t i = 0; i < whole; ++i)
      if (limbs_[i] != 0) return true;
    if (whole < limbs_.size() && n % 32 != 0) {
      const std::uint32_t mask = (1u << (n % 32)) - 1u;
      return (limbs_[whole] & mask) != 0;
    }
    return false;
  }

  // The value, which the caller knows to be below 2^64.
  std::uint64_t ToUint64() const {
    std::uint64_t v = 0;
    for (std::size_t i = std::min<std::size_t>(limbs_.size(), 2); i-- > 0;) v = (v << 32) | limbs_[i];
    return v;
  }

  friend bool operator==(const BigInteger&, const BigInteger&) = default;
  friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
    // With no zero limb on top, more limbs means a larger value; equal sizes are decided by the
    // highest limb that differs.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    return std::strong_ordering::equal;
  }

  friend BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    BigInteger r;
    const std::size_t n = std::max(a.limbs_.size(), b.limbs_.size());
    // One limb more than the longer operand takes the last carry: 2^32 - 1 plus 1 gives {0, 1}.
    r.limbs_.resize(n + 1);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t s = carry + a.Limb(i) + b.Limb(i);
      r.limbs_[i] = static_cast<std::uint32_t>(s);
      carry = s >> 32;
    }
    r.limbs_[n] = static_cast<std::uint32_t>(carry);
    r.Trim();
    return r;
  }

  // a - b for a >= b.
  friend BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    BigInteger r = a;
    r.SubtractInPlace(b);
    return r;
  }

  friend BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    BigInteger r;
    if (a.IsZero() || b.IsZero()) return r;
    r.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
        // Cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
        const std::uint64_t t =
            std::uint64_t{a.limbs_[i]} * b.limbs_[j] + r.limbs_[i + j] + carry;
        r.limbs_[i + j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      // Plain assignment is enough, as earlier rows stopped one limb short of this one.
      r.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    r.Trim();
    return r;
  }

  friend BigInteger operator<<(const BigInteger& a, std::size_t n) {
    BigInteger r;
    if (a.IsZero()) return r;
    const std::size_t whole = n / 32;
    const unsigned part = static_cast<unsigned>(n % 32);
    r.limbs_.assign(a.limbs_.size() + whole + 1, 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      // The shifted limb straddles two result limbs, and neighbours fill different bits, so OR
      // joins them. 0x80000001 << 1 gives {2, 1}.
      const std::uint64_t t = std::uint64_t{a.limbs_[i]} << part;
      r.limbs_[i + whole] |= static_cast<std::uint32_t>(t);
      r.limbs_[i + whole + 1] |= static_cast<std::uint32_t>(t >> 32);
    }
    r.Trim();
    return r;
  }

  // Floor of a / 2^n.
  friend BigInteger operator>>(const BigInteger& a, std::size_t n) {
    BigInteger r;
    const std::size_t whole = n / 32;
    // Everything is shifted out; returning here also keeps the size subtraction below from
    // wrapping.
    if (whole >= a.limbs_.size()) return r;
    const unsigned part = static_cast<unsigned>(n % 32);
    r.limbs_.resize(a.limbs_.size() - whole);
    for (std::size_t i = 0; i < r.limbs_.size(); ++i) {
      const std::uint64_t t = (std::uint64_t{a.Limb(i + whole + 1)} << 32) | a.limbs_[i + whole];
      r.limbs_[i] = static_cast<std::uint32_t>(t >> part);
    }
    r.Trim();
    return r;
  }

  // Quotient and remainder of a / b for b != 0, by binary long division:
  // one quotient bit per step, so it costs as many steps as the quotient
  // has bits.
  static void DivMod(const BigInteger& a, const BigInteger& b, BigInteger& quotient,
                     BigInteger& remainder) {
    // Both outputs are written before the operands are last read, so quotient must not be a or b,
    // and remainder must not be b.
    quotient = BigInteger();
    remainder = a;
    if (a < b) return;
    const std::size_t power = b.BitLength() - 1;
    if (power == 0) {  // b is 1
      quotient = a;
      remainder = BigInteger();
      return;
    }
    if (!b.AnyBitBelow(power)) {  // a power of two: the quotient is a shift
      quotient = a >> power;
      remainder = a - (quotient << power);
      return;
    }
    // Aligns the top bits, so the quotient fits in bits 0 to shift. For 13 / 3 the shift is 2 and
    // the divisor 12: bit 2 is set, 1 remains, and 6 and 3 no longer fit, giving 4 remainder 1.
    const std::size_t shift = a.BitLength() - b.BitLength();
    BigInteger divisor = b << shift;
    quotient.limbs_.assign(shift / 32 + 1, 0);
    for (std::size_t i = shift + 1; i-- > 0;) {
      // The remainder stays below twice the divisor here, so one subtraction per bit is enough.
      if (remainder >= divisor) {
        remainder.SubtractInPlace(divisor);
        quotient.limbs_[i / 32] |= 1u << (i % 32);
      }
      divisor.HalveInPlace();
    }
    quotient.Trim();
  }

 private:
  std::uint32_t Limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }

  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  // Needs b <= *this: a borrow out of the top limb would be dropped. From {0, 1} minus 1, the low
  // limb becomes 0xFFFFFFFF and the borrow clears the top one, which Trim removes.
  void SubtractInPlace(const BigInteger& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t d = std::int64_t{limbs_[i]} - std::int64_t{b.Limb(i)} - borrow;
      borrow = d < 0 ? 1 : 0;
      if (d < 0) d += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(d);
    }
    Trim();
  }

  // Goes upwards, so the limb above still holds its old low bit when that bit is carried down.
  void HalveInPlace() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
      limbs_[i] = (limbs_[i] >> 1) | (high << 31);
    }
    Trim();
  }

  std::vector<std::uint32_t> limbs_;
};

}  // namespace prumer::reference
