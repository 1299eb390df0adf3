// Value lines against the exact reference, in the shapes people write
// them: CR LF or LF, blanks or tabs in front, words after the number, now
// and then a lone CR. Every stored value and every running sum is compared
// bit for bit, so a slip in the fast scan or the fused store shows at the
// line where it happens and not only in the 15 digits of a mean.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "number_text/read_value_line.h"
#include "console/text_stream.h"
#include "differential/agreement.h"
#include "differential/agreement_assertion.h"
#include "differential/dialogue_agreement.h"
#include "differential/sum_ties.h"
#include "numeric/soft/soft_extended.h"
#include "reference/reference.h"
#include "support/fake_platform.h"
#include "support/run_floating_point.h"

namespace prumer {
namespace {

using testing::BitsOf;
using testing::HexBits;
using testing::Quoted;


struct Line {
  std::string token;
};

// Lines of up to 21 digits, the point anywhere, with no sign; the
// boundaries of the first scan and past it: 8 and 9 digits, 15 to 17, 19
// to 21, a fraction with no integer part, E near +-31 and +-63, exponents
// of one, two and many digits.
Line RandomLine(testing::SplitMix& rng) {
  static constexpr std::uint32_t kCounts[] = {1, 3, 7, 8, 9, 12, 15, 16, 17, 19, 20, 21};
  auto n = static_cast<int>(kCounts[rng.Below(12)]);
  if (rng.OneIn(3)) n = 1 + static_cast<int>(rng.Below(21));
  std::string digits;
  for (int i = 0; i < n; ++i) digits += static_cast<char>('0' + rng.Below(10));
  std::string t = digits;
  std::uint32_t point = rng.Below(static_cast<std::uint32_t>(n) + 2);
  if (point <= static_cast<std::uint32_t>(n)) t.insert(t.begin() + static_cast<std::ptrdiff_t>(point), '.');
  if (rng.OneIn(3)) {
    static constexpr int kExponents[] = {0, 1, 9, 30, 31, 32, 45, 62, 63, 64, 65, 99};
    int exponent = kExponents[rng.Below(12)];
    t += rng.OneIn(2) ? "e" : "E";
    bool negative = rng.OneIn(2);
    t += negative ? "-" : (rng.OneIn(2) ? "+" : "");
    // Now and then zeros in front: a long exponent, a line past 64 bytes
    // (half of these surely), whose token is cut there.
    if (rng.OneIn(8)) t += std::string(rng.OneIn(2) ? 64 : 1 + rng.Below(70), '0');
    t += std::to_string(exponent);
  }
  return {t};
}

// What stands around a line's number: mostly nothing and LF, as a
// program writes; else blanks or tabs in front, CR LF, words after it, a
// lone CR in the words (no line end), or a second number.
std::string Decorated(const std::string& token, testing::SplitMix& rng) {
  static constexpr const char* kFront[] = {" ", "\t", "  \t", "\t\t  "};
  static constexpr const char* kAfter[] = {" kg", "\tm", " ", " # a note", "\r2", "\r 2", " -1 7", "\r\r"};
  std::string line;
  bool plain = rng.OneIn(2);
  if (!plain && rng.OneIn(3)) line += kFront[rng.Below(4)];
  line += token;
  // A token is 64 bytes at most: what is glued after that is not its.
  if (token.size() >= kMaxTokenLength && rng.OneIn(2)) line += "x";
  if (!plain && rng.OneIn(3)) line += kAfter[rng.Below(8)];
  if (!plain && rng.OneIn(2)) line += '\r';
  return line + '\n';
}

// The lines, handed over in reads of random sizes or read ahead, read
// as the collection reads them, its checked sum after each.
class ValueLineDifferential : public ::testing::Test {
 protected:
  void ReadAndCompare(const std::vector<Line>& lines, testing::SplitMix& rng) {
    testing::FakePlatformScope fake;
    std::string input;
    for (const Line& line : lines) input += Decorated(line.token, rng);
    if (rng.OneIn(2)) {
      fake->input = testing::ReadAheadScript(input, rng.OneIn(2), static_cast<std::int32_t>(64 + rng.Below(4000)),
                                             static_cast<std::int32_t>(1 + rng.Below(900)));
    } else {
      for (std::size_t at = 0; at < input.size();) {
        std::size_t n = 1 + rng.Below(rng.OneIn(4) ? 3000 : 300);
        fake->AddInput(input.substr(at, n));
        at += n;
      }
    }
    double sum = 0.0;
    std::uint64_t wantSum = 0;
    for (const Line& line : lines) {
      ValueLine read = ReadValueLine<struct TestStore>(StdIn);
      ASSERT_NE(read.kind, ValueLine::Kind::None) << Quoted(line.token);
      double x = read.value;
      ASSERT_EQ(TakeIoResult(), 0) << Quoted(line.token);
      // The line's bytes, through its LF, were read: the pieces that hold
      // them are handed out, and no more.
      ASSERT_LE(StdIn.pos, StdIn.HandedOut()) << Quoted(line.token);
      ASSERT_LT(StdIn.HandedOut() - StdIn.pos, kInputPiece) << Quoted(line.token);
      // Whichever way it was read, the kind is the value's.
      bool small = !std::signbit(x) && x < 0x1p969;
      ASSERT_EQ(read.kind, small ? ValueLine::Kind::Small : ValueLine::Kind::Other) << Quoted(line.token);
      double newSum = AddDoubles(sum, x).value;
      reference::StoredDouble want =
          reference::StoreDouble(reference::ValueOfToken(line.token.substr(0, static_cast<std::size_t>(kMaxTokenLength))).value);
      ASSERT_EQ(HexBits(BitsOf(x)), HexBits(want.bits))
          << Quoted(line.token);
      wantSum = testing::WantSum(wantSum, want.bits).bits;
      ASSERT_EQ(HexBits(BitsOf(newSum)), HexBits(wantSum))
          << "the sum " << HexBits(BitsOf(sum)) << " + " << Quoted(line.token);
      sum = newSum;
    }
  }

 private:
  testing::RunFloatingPoint fp_;
};

TEST_F(ValueLineDifferential, UsualLinesAfterAnOpeningLine) {
  testing::SeededCases seeded(21);
  testing::SplitMix& rng = seeded.rng;
  std::uint32_t cases = testing::DifferentialCases();
  constexpr std::uint32_t kBatch = 400;
  for (std::uint32_t done = 0; done < cases && !HasFailure(); done += kBatch) {
    std::vector<Line> lines{{"1"}};  // opening line: the stream is not open yet
    for (std::uint32_t i = 0; i < kBatch; ++i) lines.push_back(RandomLine(rng));
    ReadAndCompare(lines, rng);
  }
}

// Lines of 16 to 20 digits scaled by 10^32 to 10^63 either way: the two
// steps of the first two tables. Their order and the fused store decide
// the stored bits only where the extended value lies within a unit or two
// of a double's midpoint, so the lines are drawn until the program's own
// value does (about one in 700); the verdict is still the reference's.
Line TwoStepLine(testing::SplitMix& rng) {
  std::string t;
  for (int tries = 0; tries < 20000; ++tries) {
    auto n = 16 + static_cast<int>(rng.Below(5));
    t.clear();
    for (int i = 0; i < n; ++i) t += static_cast<char>('0' + rng.Below(10));
    auto point = static_cast<int>(rng.Below(static_cast<std::uint32_t>(n) + 1));
    int fractionDigits = n - point;
    if (point < n) t.insert(t.begin() + point, '.');
    int scale = 32 + static_cast<int>(rng.Below(32));
    if (rng.OneIn(2)) scale = -scale;
    t += 'e';
    t += std::to_string(scale + fractionDigits);
    std::uint64_t dropped = TextToReal(t).value.sig & 0x7FF;
    if (dropped >= 0x3FE && dropped <= 0x402) break;
  }
  return {t};
}

TEST_F(ValueLineDifferential, LinesScaledInTwoSteps) {
  testing::SeededCases seeded(23);
  testing::SplitMix& rng = seeded.rng;
  std::uint32_t cases = testing::DifferentialCases() / 10;
  constexpr std::uint32_t kBatch = 400;
  for (std::uint32_t done = 0; done < cases && !HasFailure(); done += kBatch) {
    std::vector<Line> lines{{"1"}};
    for (std::uint32_t i = 0; i < kBatch; ++i) lines.push_back(TwoStepLine(rng));
    ReadAndCompare(lines, rng);
  }
}

TEST_F(ValueLineDifferential, SumsAtDoubleRoundingTies) {
  testing::SeededCases seeded(22);
  testing::SplitMix& rng = seeded.rng;
  std::uint32_t runs = testing::DifferentialCases() / 50;
  for (std::uint32_t i = 0; i < runs && !HasFailure(); ++i) {
    std::vector<Line> lines;
    for (const testing::SumTieLine& l : testing::SumTieRun(rng, 2 + static_cast<int>(rng.Below(30))))
      lines.push_back({l.token});
    ReadAndCompare(lines, rng);
  }
}

// Pairs whose sum the double rounding decides, each checked against the
// bits the arithmetic model gives, and as a dialogue: the first is the
// model's own example, where the sum is exactly 1 and a single rounding
// would give 1 + 2^-52.
TEST(SumDifferential, ExamplesRoundedTwiceAsTheModelSays) {
  testing::RunFloatingPoint fp;
  struct Example {
    const char* first;
    const char* second;
    double sum;  // 0 where only the reference says what it is
  };
  const Example examples[] = {
      {"1", "1.1102230246251568E-16", 1.0},
      {"1.000000000000004885", "1.1102230246251568E-16", 0.0},
      {"7.7521314076890694e0", "4.4408920985006256e-16", 0.0},
  };
  for (const Example& e : examples) {
    reference::Ext80 a = reference::ValueOfToken(e.first).value, b = reference::ValueOfToken(e.second).value;
    double x = ToDouble(TextToReal(e.first).value).value, y = ToDouble(TextToReal(e.second).value).value;
    std::uint64_t want = testing::WantSum(reference::StoreDouble(a).bits, reference::StoreDouble(b).bits).bits;
    if (e.sum != 0.0) {
      EXPECT_EQ(HexBits(want), HexBits(BitsOf(e.sum))) << "the reference, for " << e.first;
    }
    EXPECT_EQ(HexBits(BitsOf(AddDoubles(x, y).value)), HexBits(want)) << e.first << " + " << e.second;
    EXPECT_EQ(HexBits(BitsOf(AddDoublesInRange(x, y))), HexBits(want)) << e.first << " + " << e.second;
    EXPECT_EQ(HexBits(BitsOf(soft::AddDoubles(x, y).value)), HexBits(want)) << e.first << " + " << e.second;
    testing::SplitMix rng(1);
    EXPECT_EQ(testing::DialogueDisagreement(std::string(e.first) + "\n" + e.second + "\n-1\n\n", rng), "");
  }
}

}  // namespace
}  // namespace prumer
