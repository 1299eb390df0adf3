// The digit-run scan, each variant the build has, against a byte-by-byte
// reading of the same sixteen bytes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if __has_include(<sys/mman.h>) && __has_include(<unistd.h>)
#include <sys/mman.h>
#include <unistd.h>
#define PRUMER_TEST_GUARD_PAGES 1
#endif

#include "number_text/digit_run.h"

namespace prumer::detail {
namespace {


DigitRun ReadByteByByte(const unsigned char* p, int size = 16, bool pointAllowed = true) {
  DigitRun r{0, 0, 0, -1};
  for (; r.length < size; ++r.length) {
    unsigned char c = p[r.length];
    if (c >= '0' && c <= '9') {
      r.value = r.value * 10 + static_cast<unsigned>(c - '0');
      ++r.digits;
    } else if (c == '.' && pointAllowed && r.pointAt < 0) {
      r.pointAt = r.length;
    } else {
      break;
    }
  }
  return r;
}

std::string Shown(const unsigned char* p) {
  std::string s;
  for (int i = 0; i < 16; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", p[i]);
    s += (i == 0 ? "" : " ");
    s += hex;
  }
  return s;
}

using Scan = DigitRun (*)(const unsigned char*);
struct Variant {
  const char* name;
  Scan scan;
};

std::vector<Variant> VariantsOfThisBuild() {
  std::vector<Variant> v = {{"Words", ScanDigitRunWords}, {"Chosen", ScanDigitRun}};
#if defined(PRUMER_DIGIT_RUN_VECTOR)
  v.push_back({"Vector", ScanDigitRunVector});
#endif
  return v;
}

// Every field, or none: the grammar uses all four.
::testing::AssertionResult Same(const DigitRun& got, const DigitRun& want, const unsigned char* p) {
  if (got.value == want.value && got.length == want.length && got.digits == want.digits &&
      got.pointAt == want.pointAt) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "bytes " << Shown(p) << ": value " << got.value << " length "
                                       << got.length << " digits " << got.digits << " pointAt " << got.pointAt
                                       << ", want " << want.value << ' ' << want.length << ' ' << want.digits
                                       << ' ' << want.pointAt;
}

::testing::AssertionResult SameAsByteByByte(Scan scan, const unsigned char* p) {
  return Same(scan(p), ReadByteByByte(p), p);
}

class DigitRunTest : public ::testing::TestWithParam<Variant> {};

// The bytes that end a run, one of each kind: blanks and controls, the 0
// after the input, a second point, the exponent letters, other letters,
// the bytes next to the digits, signs, and bytes of 0x80 and above.
constexpr unsigned char kStops[] = {' ', '\t', '\n', 0, '.', 'e', 'E', 'a', 'Z', '/', ':', '+', '-', ',',
                                    0x7F, 0x80, 0xB0, 0xFF};

enum class Digits { kRandom, kLeadingZeros, kAllNines };

// Every place of the point (or none) and of the stop (or none within the
// sixteen bytes), every kind of stop, the bytes after the stop of any value.
TEST_P(DigitRunTest, MatchesByteByByteForEveryPointAndStop) {
  Scan scan = GetParam().scan;
  std::mt19937_64 rng(24);
  int failures = 0;
  for (Digits kind : {Digits::kRandom, Digits::kLeadingZeros, Digits::kAllNines}) {
    for (int point = -1; point < 16; ++point) {
      for (int stop = 0; stop <= 16; ++stop) {
        for (unsigned char stopByte : kStops) {
          for (int round = 0; round < 3; ++round) {
            unsigned char b[16] = {};
            int zeros = static_cast<int>(rng() % 17);
            for (int i = 0; i < 16; ++i) {
              bool zero = kind == Digits::kLeadingZeros && i < zeros;
              b[i] = static_cast<unsigned char>(kind == Digits::kAllNines ? '9' : zero ? '0' : '0' + rng() % 10);
            }
            if (point >= 0) b[point] = '.';
            if (stop < 16) {
              b[stop] = stopByte;
              for (int i = stop + 1; i < 16; ++i) b[i] = static_cast<unsigned char>(rng());
            }
            EXPECT_TRUE(SameAsByteByByte(scan, b));
            if (HasFailure() && ++failures > 20) return;
          }
        }
      }
    }
  }
}

// Bytes drawn mostly from digits and points, so that runs of every length
// with zero, one or two points come up, beside the rare other byte.
TEST_P(DigitRunTest, MatchesByteByByteOnRandomDigitsAndPoints) {
  Scan scan = GetParam().scan;
  std::mt19937_64 rng(2024);
  for (int round = 0; round < 200000; ++round) {
    unsigned char b[16] = {};
    for (unsigned char& c : b) {
      unsigned pick = static_cast<unsigned>(rng() % 64);
      c = static_cast<unsigned char>(pick < 56 ? '0' + pick % 10 : pick < 62 ? '.' : rng());
    }
    ASSERT_TRUE(SameAsByteByByte(scan, b));
  }
}

#if defined(PRUMER_TEST_GUARD_PAGES)
// The sixteen bytes against an unreadable page on either side: a read of
// one byte more, before or after, ends the test with a fault.
TEST_P(DigitRunTest, ReadsNoByteOutsideTheSixteen) {
  auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* map = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  auto* base = static_cast<unsigned char*>(map);
  ASSERT_EQ(mprotect(base, page, PROT_NONE), 0);
  ASSERT_EQ(mprotect(base + 2 * page, page, PROT_NONE), 0);
  unsigned char* first = base + page;
  unsigned char* last = base + 2 * page - 16;
  for (const char* text : {"1234567890123456", "12345678.1234567", "0000000000000.00", "9.99999999999999"}) {
    std::memcpy(first, text, 16);
    std::memcpy(last, text, 16);
    EXPECT_TRUE(SameAsByteByByte(GetParam().scan, first));
    EXPECT_TRUE(SameAsByteByByte(GetParam().scan, last));
  }
  munmap(map, 3 * page);
}
#endif

INSTANTIATE_TEST_SUITE_P(Variants, DigitRunTest, ::testing::ValuesIn(VariantsOfThisBuild()),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

// The tail after a first run of sixteen: every place of the point and of
// the stop within eight bytes, with the point allowed or not. A point just
// past the eight bytes is no part of the tail.
TEST(DigitTailTest, MatchesByteByByteForEveryPointAndStop) {
  std::mt19937_64 rng(20);
  for (bool pointAllowed : {true, false}) {
    for (int point = -1; point <= 8; ++point) {
      for (int stop = 0; stop <= 8; ++stop) {
        for (unsigned char stopByte : kStops) {
          for (int round = 0; round < 4; ++round) {
            unsigned char b[16] = {};
            for (unsigned char& c : b) c = static_cast<unsigned char>(round == 0 ? '9' : '0' + rng() % 10);
            if (point >= 0) b[point] = '.';
            if (stop < 8) {
              b[stop] = stopByte;
              for (int i = stop + 1; i < 16; ++i) b[i] = static_cast<unsigned char>(rng());
            }
            DigitRunWord w = ScanDigitTailWord(b, pointAllowed);
            DigitRun tail{ValueOfDigits(w.values, w.digits), w.length, w.digits, w.pointAt};
            ASSERT_TRUE(Same(tail, ReadByteByByte(b, 8, pointAllowed), b))
                << (pointAllowed ? "point allowed" : "no point allowed");
          }
        }
      }
    }
  }
}

// The division that the variants without a shuffle use: each entry times
// its power of five is 1 modulo 2^64.
TEST(DigitRunTables, InversesOfPowersOfFive) {
  std::uint64_t five = 1;
  for (std::uint64_t inverse : digit_run::kInversesOfPowersOfFive) {
    EXPECT_EQ(five * inverse, 1u) << five;
    five *= 5;
  }
  std::uint64_t ten = 1;
  for (std::uint64_t power : digit_run::kPowersOfTen) {
    EXPECT_EQ(power, ten);
    ten *= 10;
  }
}

}  // namespace
}  // namespace prumer::detail
