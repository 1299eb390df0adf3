// The extended operations against the exact reference, bit for bit: the
// build's own backend with its unchecked variants, and the software backend
// on every build, so that a build without x87 holds it to an independent
// answer and not only to the other backend.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "differential/agreement.h"
#include "differential/agreement_assertion.h"
#include "numeric/extended.h"
#include "numeric/soft/soft_extended.h"
#include "reference/reference.h"
#include "support/backends_agree.h"
#include "support/build_backend.h"
#include "support/extended_bits.h"
#include "support/operand_source.h"
#include "support/run_floating_point.h"

namespace prumer {
namespace {

using testing::BackendsAgree;
using testing::BitsOf;
using testing::Hex;
using testing::HexBits;
using testing::IsNormal;
using testing::OperandSource;
using testing::SameBits;
using testing::ToReference;

// Extended lists its significand first and Ext80 its sign and exponent first, so the fields change
// places here and in ToReference.
Extended FromReference(reference::Ext80 e) { return {e.sig, e.signExp}; }
DoubleStore FromReference(reference::StoredDouble s) { return {std::bit_cast<double>(s.bits), s.overflow}; }

reference::StoredDouble WantStore(reference::Ext80 e) { return reference::StoreDouble(e); }
reference::StoredDouble WantSum(double a, double b) { return testing::WantSum(BitsOf(a), BitsOf(b)); }

// The mask drops the sign bit; an exponent field of all ones is an infinity or a NaN, so 0x7FFF
// and 0xFFFF are both refused.
bool Finite(Extended e) { return (e.signExp & 0x7FFF) != 0x7FFF; }
bool FiniteDouble(double d) { return (BitsOf(d) & 0x7FF0000000000000ull) != 0x7FF0000000000000ull; }

// One backend's operations, under one name for the message.
struct Backend {
  const char* name;
  Extended (*add)(Extended, Extended);
  Extended (*mul)(Extended, Extended);
  Extended (*div)(Extended, Extended);
  DoubleStore (*store)(Extended);
  // A product or quotient stored straight into a double. It must equal the two-step result:
  // rounded to extended first, then to double.
  DoubleStore (*mulToDouble)(Extended, Extended);
  DoubleStore (*divToDouble)(Extended, Extended);
  DoubleStore (*addDoubles)(double, double);
  Extended (*fromDouble)(double);
  Extended (*fromUint64)(std::uint64_t);
};

const Backend kBuild{
    testing::kBackendName,
    [](Extended a, Extended b) { return testing::Add(a, b); },
    [](Extended a, Extended b) { return Mul(a, b); },
    [](Extended a, Extended b) { return Div(a, b); },
    [](Extended a) { return ToDouble(a); },
    [](Extended a, Extended b) { return ToDouble(Mul(a, b)); },
    [](Extended a, Extended b) { return ToDouble(Div(a, b)); },
    [](double a, double b) { return AddDoubles(a, b); },
    [](double d) { return FromDouble(d); },
    [](std::uint64_t v) { return FromUint64(v); },
};

const Backend kSoft{
    "soft (called directly)",
    [](Extended a, Extended b) { return soft::Add(a, b); },
    [](Extended a, Extended b) { return soft::Mul(a, b); },
    [](Extended a, Extended b) { return soft::Div(a, b); },
    [](Extended a) { return soft::ToDouble(a); },
    [](Extended a, Extended b) { return soft::MulToDouble(a, b); },
    [](Extended a, Extended b) { return soft::DivToDouble(a, b); },
    [](double a, double b) { return soft::AddDoubles(a, b); },
    [](double d) { return soft::FromDouble(d); },
    [](std::uint64_t v) { return soft::FromUint64(v); },
};

// The parameter is a pointer, so a test can tell the backends apart by address. The leading ::
// matters: inside prumer, a plain testing means prumer::testing. fp_ lives from before the test
// body until after it.
class OperationsDifferential : public ::testing::TestWithParam<const Backend*> {
 protected:
  testing::RunFloatingPoint fp_;
};


TEST_P(OperationsDifferential, ArithmeticOnExtendedValues) {
  const Backend& backend = *GetParam();
  testing::SeededCases seeded(11);
  OperandSource source(seeded.rng.Next());
  int failures = 0;
  // The limit is looked at between rounds, and one round makes up to three checks, so a run can
  // report as many as 7 failures: 4 before the last round and 3 in it.
  for (std::uint32_t i = 0; i < testing::DifferentialCases() && failures < 5; ++i) {
    Extended a = source.Next();
    Extended b = source.Chance(3) ? source.TiePartner(a) : source.Next();
    bool nan = IsNaN(a) || IsNaN(b);
    reference::Ext80 ra = ToReference(a), rb = ToReference(b);
    auto check = [&](const char* what, Extended got, reference::Rounded want) {
      // Only the value is compared: an Extended carries no overflow flag to set against
      // want.overflow.
      if (BackendsAgree(FromReference(want.value), got, nan)) return;
      ++failures;
      ADD_FAILURE() << backend.name << " " << what << " " << Hex(ra) << ", " << Hex(rb) << ": " << Hex(ToReference(got))
                    << ", reference " << Hex(want.value);
    };
    check("Add", backend.add(a, b), reference::Add(ra, rb));
    check("Mul", backend.mul(a, b), reference::Mul(ra, rb));
    // A zero divisor is left out for both sides, so this test says nothing about division by zero.
    if (!IsZero(b)) check("Div", backend.div(a, b), reference::Div(ra, rb));
  }
}

// Products and quotients stored into a double, the store alone, and a
// double widened: on and beside the ties of either rounding.
TEST_P(OperationsDifferential, StoresIntoADouble) {
  const Backend& backend = *GetParam();
  testing::SeededCases seeded(12);
  OperandSource source(seeded.rng.Next());
  // A second generator for the tie partners. Both seeds come from the one stream, in this order;
  // swapping the two draws would change the cases that a given seed repeats.
  std::mt19937_64 ties(seeded.rng.Next());
  int failures = 0;
  for (std::uint32_t i = 0; i < testing::DifferentialCases() && failures < 5; ++i) {
    Extended a = source.Next();
    Extended b = source.Chance(3) ? source.TiePartner(a) : source.Next();
    if (source.Chance(2) && IsNormal(a)) {
      // A partner whose product with a (or a's quotient by it) lies within
      // a few units of a double's tie at the 64th bit.
      bool quotient = source.Chance(2);
      // The remainder is 0 to 63, so the exponent field runs from 32 below the bias to 31 above
      // it, and b stays between 2^-32 and 2^32. Braces evaluate left to right, which fixes the
      // order of the two uses of ties.
      b = {testing::NearTiePartner(a.sig, quotient, ties),
           static_cast<std::uint16_t>(kExtendedBias + static_cast<int>(ties() % 64) - 32)};
    }
    bool nan = IsNaN(a) || IsNaN(b);
    reference::Ext80 ra = ToReference(a), rb = ToReference(b);
    auto check = [&](const char* what, DoubleStore got, reference::StoredDouble want) {
      DoubleStore expected = FromReference(want);
      // With a NaN operand any NaN will do, whatever its bits, as long as no overflow is flagged.
      bool agree = nan ? testing::IsNaNDouble(got.value) && !got.overflow : BackendsAgree(expected, got);
      if (agree) return;
      ++failures;
      ADD_FAILURE() << backend.name << " " << what << " " << Hex(ra) << ", " << Hex(rb) << ": "
                    << HexBits(BitsOf(got.value)) << (got.overflow ? " overflow" : "") << ", reference "
                    << HexBits(want.bits) << (want.overflow ? " overflow" : "");
    };
    // The reference rounds twice, to 64 bits and then to 53. An exact product of 1 + 2^-53 + 2^-70
    // becomes 1 + 2^-53 in extended, a tie that goes to even and stores 1; rounding once would
    // give 1 + 2^-52.
    check("MulToDouble", backend.mulToDouble(a, b), WantStore(reference::Mul(ra, rb).value));
    if (!IsZero(b)) check("DivToDouble", backend.divToDouble(a, b), WantStore(reference::Div(ra, rb).value));
    // The store reads only a. With a = 1 and b a NaN, the two checks above accept any NaN, but
    // this one must still match the reference's double.
    nan = IsNaN(a);
    check("ToDouble", backend.store(a), WantStore(ra));
    double d = source.NextDouble();
    Extended widened = backend.fromDouble(d);
    // Widening rounds nothing, since a double's 53 significant bits fit in the extended's 64.
    reference::Ext80 want = reference::FromDoubleBits(BitsOf(d));
    if (!BackendsAgree(FromReference(want), widened, false)) {
      ++failures;
      ADD_FAILURE() << backend.name << " FromDouble " << HexBits(BitsOf(d)) << ": " << Hex(ToReference(widened))
                    << ", reference " << Hex(want);
    }
  }
}

// The dialogue's sum: two doubles widened, added, stored. Partners line up
// with the other addend within the extended's 64 bits or just past them,
// where a rounding done once, or a sticky bit lost, shows.
TEST_P(OperationsDifferential, SumsOfDoubles) {
  const Backend& backend = *GetParam();
  testing::SeededCases seeded(13);
  OperandSource source(seeded.rng.Next());
  int failures = 0;
  for (std::uint32_t i = 0; i < testing::DifferentialCases() && failures < 5; ++i) {
    double a = source.NextDouble();
    // Most pairs should be related: two doubles drawn apart often differ so much in exponent that
    // the smaller hardly touches the sum.
    double b = source.Chance(4) ? source.NextDouble() : source.SumPartner(a);
    bool nan = testing::IsNaNDouble(a) || testing::IsNaNDouble(b);
    DoubleStore got = backend.addDoubles(a, b);
    reference::StoredDouble want = WantSum(a, b);
    bool agree = nan ? testing::IsNaNDouble(got.value) && !got.overflow : BackendsAgree(FromReference(want), got);
    // One check a round, so this loop stops at exactly five failures.
    if (agree) continue;
    ++failures;
    ADD_FAILURE() << backend.name << " AddDoubles " << HexBits(BitsOf(a)) << ", " << HexBits(BitsOf(b)) << ": "
                  << HexBits(BitsOf(got.value)) << (got.overflow ? " overflow" : "") << ", reference "
                  << HexBits(want.bits) << (want.overflow ? " overflow" : "");
  }
}

// Every width of integer, the top bit set and clear: a load as a signed
// integer must give the top half back. The build's narrow widening too.
TEST_P(OperationsDifferential, WidensIntegersExactly) {
  const Backend& backend = *GetParam();
  testing::SeededCases seeded(16);
  for (int width = 0; width <= 64; ++width) {
    // Width 0 is handled apart, as a shift by -1 is undefined and (0 << 1) - 1 would give all
    // ones. For width 3, top is 4 and all is 7.
    std::uint64_t top = width == 0 ? 0 : std::uint64_t{1} << (width - 1);
    std::uint64_t all = top == 0 ? 0 : (top << 1) - 1;  // wraps to all ones at 64
    for (int k = 0; k < 64; ++k) {
      // The first value has every bit of the width set; the others are random below a set top bit,
      // so width 3 gives 7 and then values from 4 to 7. Width 0 gives only 0.
      std::uint64_t v = k == 0 ? all : (seeded.rng.Next() & all) | top;
      // An extended's 64-bit significand holds any such integer exactly, so there is no rounding
      // to allow for. ASSERT ends the test at the first mismatch, unlike the loops that count to
      // five.
      ASSERT_TRUE(SameBits(backend.fromUint64(v), FromReference(reference::FromUint64(v))))
          << backend.name << " FromUint64 " << v;
      // Backend has no slot for FromUint32, so the address picks out the build's run. The width
      // limit keeps the cast from dropping bits.
      if (&backend == &kBuild && width <= 32) {
        ASSERT_TRUE(SameBits(FromUint32(static_cast<std::uint32_t>(v)), FromReference(reference::FromUint64(v))))
            << backend.name << " FromUint32 " << v;
      }
    }
  }
}

// Each TEST_P above runs once for each of these two suites, and the prefix in the test's name
// tells which backend failed.
INSTANTIATE_TEST_SUITE_P(Build, OperationsDifferential, ::testing::Values(&kBuild));
INSTANTIATE_TEST_SUITE_P(Soft, OperationsDifferential, ::testing::Values(&kSoft));

// The variants without checks, which the usual line takes, where their
// callers' promises hold: finite operands and results inside the range.
TEST(UncheckedOperationsDifferential, AgreeWhereTheirCallersPromiseRange) {
  testing::RunFloatingPoint fp;
  testing::SeededCases seeded(14);
  OperandSource source(seeded.rng.Next());
  std::mt19937_64 ties(seeded.rng.Next());
  int failures = 0;
  auto fail = [&](const std::string& what) {
    ++failures;
    ADD_FAILURE() << what;
  };
  for (std::uint32_t i = 0; i < testing::DifferentialCases() && failures < 5; ++i) {
    Extended a = source.Next();
    Extended b = source.Chance(3) ? source.TiePartner(a) : source.Next();
    if (source.Chance(2) && IsNormal(a)) {
      b = {testing::NearTiePartner(a.sig, source.Chance(2), ties),
           static_cast<std::uint16_t>(kExtendedBias + static_cast<int>(ties() % 64) - 32)};
    }
    // An infinity or a NaN breaks the callers' promise. The continue also passes over this round's
    // running sum.
    if (!Finite(a) || !Finite(b)) continue;
    reference::Ext80 ra = ToReference(a), rb = ToReference(b);
    std::string operands = Hex(ra) + ", " + Hex(rb);
    reference::Rounded sum = reference::Add(ra, rb), product = reference::Mul(ra, rb);
    // The reference's overflow flag decides whether the promise holds. It stands before the &&, so
    // the unchecked function is not even called for a sum out of range; the checks below keep the
    // same order.
    if (!sum.overflow && !SameBits(AddInRange(a, b), FromReference(sum.value)))
      fail("AddInRange " + operands + ", reference " + Hex(sum.value));
    if (!product.overflow) {
      if (!SameBits(MulInRange(a, b), FromReference(product.value)))
        fail("MulInRange " + operands + ", reference " + Hex(product.value));
      reference::StoredDouble stored = WantStore(product.value);
      // A second range to respect: 2^2000 fits an extended but not a double, whose values end
      // below 2^1024. Such a product is checked by MulInRange alone.
      if (!stored.overflow && BitsOf(MulToDoubleInRange(a, b)) != stored.bits)
        fail("MulToDoubleInRange " + operands + ", reference " + HexBits(stored.bits));
    }
    if (!IsZero(b)) {
      reference::Rounded quotient = reference::Div(ra, rb);
      if (!quotient.overflow) {
        if (!SameBits(DivInRange(a, b), FromReference(quotient.value)))
          fail("DivInRange " + operands + ", reference " + Hex(quotient.value));
        reference::StoredDouble stored = WantStore(quotient.value);
        if (!stored.overflow && BitsOf(DivToDoubleInRange(a, b)) != stored.bits)
          fail("DivToDoubleInRange " + operands + ", reference " + HexBits(stored.bits));
      }
    }
    // The running sum: no NaN, at most one infinity, a finite sum below the
    // overflow threshold.
    double x = source.NextDouble();
    double y = source.Chance(4) ? source.NextDouble() : source.SumPartner(x);
    // One infinity may pass, but a pair is dropped whatever the signs, since infinities of
    // opposite sign add to a NaN.
    if (testing::IsNaNDouble(x) || testing::IsNaNDouble(y) || (!FiniteDouble(x) && !FiniteDouble(y))) continue;
    reference::StoredDouble total = WantSum(x, y);
    // Compared as bits, because == would take -0 for +0.
    if (!total.overflow && BitsOf(AddDoublesInRange(x, y)) != total.bits)
      fail("AddDoublesInRange " + HexBits(BitsOf(x)) + ", " + HexBits(BitsOf(y)) + ", reference " + HexBits(total.bits));
  }
}

}  // namespace
}  // namespace prumer
