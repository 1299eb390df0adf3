// The run of digits that starts a mantissa, with at most one point among
// them, taken from sixteen bytes in one pass.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// The variant is the compile-time target's: SSE2 on x86 (its baseline on
// x86-64), NEON on aarch64, else the words. A byte shuffle (SSSE3) saves
// about 13 instructions a long line but no measurable time, and no shipped
// build targets it. PRUMER_DIGIT_RUN_NO_VECTOR, defined for a build, takes
// the words on any processor: so a vector build can run its tests on both
// variants.
#if defined(PRUMER_DIGIT_RUN_NO_VECTOR)
#elif defined(__SSE2__)
#include <emmintrin.h>
#define PRUMER_DIGIT_RUN_SSE2 1
#elif defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#define PRUMER_DIGIT_RUN_NEON 1
#endif

namespace prumer::detail {

// length: bytes taken (0 to 16); digits: digits among them; pointAt: index
// of the point among them, or -1; value: the digits with the point left out,
// as an integer (below 10^16).
struct DigitRun {
  std::uint64_t value;
  int length;
  int digits;
  int pointAt;
};

namespace digit_run {

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// 10^0 to 10^16 (checked by digit_run_test.cpp).
constexpr std::uint64_t kPowersOfTen[17] = {
    1,           10,           100,           1000,           10000,           100000,
    1000000,     10000000,     100000000,     1000000000,     10000000000,     100000000000,
    1000000000000, 10000000000000, 100000000000000, 1000000000000000, 10000000000000000};

// Eight bytes from p, the first in the lowest byte whatever the processor.
inline std::uint64_t LoadWord(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// The top bit of each byte, gathered into the low eight bits (byte i to bit
// i). The bytes hold only their top bit, so no two partial products meet.
inline unsigned GatherTopBits(std::uint64_t marks) {
  return static_cast<unsigned>(((marks >> 7) * 0x0102040810204080) >> 56);
}

// Where the run ends, from one bit per byte (bit i for byte i), the bytes
// past the sixteen looked at being no digits. A point after the first one
// ends the run like any other byte.
struct RunShape {
  int length;
  int digits;
  int pointAt;
  int firstPoint;  // the first point among the sixteen, taken or not; 16 for none
};
inline RunShape ShapeOfRun(std::uint32_t digitBits, std::uint32_t pointBits) {
  int firstPoint = std::countr_zero(pointBits | 0x10000);
  std::uint32_t stops = ~(digitBits | std::uint32_t{1} << firstPoint) | 0x10000;
  int length = std::countr_zero(stops);
  bool pointTaken = firstPoint < length;
  return {length, length - static_cast<int>(pointTaken), pointTaken ? firstPoint : -1, firstPoint};
}

// Exact division of m * 10^k by 10^k: the shift takes 2^k out, and the
// product with the inverse of 5^k modulo 2^64 takes 5^k out, exactly
// because the quotient is an integer below 2^64.
constexpr std::uint64_t InverseModulo2To64(std::uint64_t odd) {
  std::uint64_t x = odd;  // right in the low 3 bits; each step doubles that
  for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
  return x;
}
constexpr std::array<std::uint64_t, 17> MakeInversesOfPowersOfFive() {
  std::array<std::uint64_t, 17> t{};
  std::uint64_t five = 1;
  for (auto& x : t) {
    x = InverseModulo2To64(five);
    five *= 5;
  }
  return t;
}
// Entry k times 5^k is 1 modulo 2^64 (checked by digit_run_test.cpp).
constexpr std::array<std::uint64_t, 17> kInversesOfPowersOfFive = MakeInversesOfPowersOfFive();

inline std::uint64_t DivideByPowerOfTen(std::uint64_t m, int k) {
  return (m >> k) * kInversesOfPowersOfFive[static_cast<unsigned>(k)];
}

// Digit values in the top bytes of v, the first digit in the lowest of them
// and zeros below, merged in pairs, fours and eights: lane i becomes lane i
// times 10, 100 or 10^4 plus lane i + 1, and no lane reaches its width.
inline std::uint64_t MergeDigitLanes(std::uint64_t v) {
  v = ((v * (10 << 8 | 1)) >> 8) & 0x00FF00FF00FF00FF;
  v = ((v * (100 << 16 | 1)) >> 16) & 0x0000FFFF0000FFFF;
  return (v * (10000ull << 32 | 1)) >> 32;
}

// The first count (0 to 8) digit values of a word; two shifts, so that none
// is by 64.
inline std::uint64_t ValueOfDigits(std::uint64_t values, int count) {
  int half = 32 - 4 * count;
  return MergeDigitLanes((values << half) << half);
}

// ValueOfDigits for 0 to 7 digits: a shift by a constant takes the place of
// the second one.
inline std::uint64_t ValueOfFewDigits(std::uint64_t values, int count) {
  return MergeDigitLanes((values << (56 - 8 * count)) << 8);
}

// The low n bytes (0 to 8) all ones; two shifts, so that none is by 64.
inline std::uint64_t LowBytes(int n) { return ~((~std::uint64_t{0} << (4 * n)) << (4 * n)); }

// Per byte of w, the top bit set where the byte is no digit, and where the
// byte is the point. Exact in every byte: the low seven bits are added
// apart from the top one, so no sum carries into the next byte.
struct WordMarks {
  std::uint64_t values;  // each byte less '0' (a digit's value in a digit byte)
  std::uint64_t nonDigits;
  std::uint64_t points;
};
inline WordMarks MarkWord(std::uint64_t w) {
  constexpr std::uint64_t kLow7 = kEachByte * 0x7F;
  constexpr std::uint64_t kTop = kEachByte * 0x80;
  std::uint64_t values = w ^ (kEachByte * '0');  // '0'..'9' to 0..9, every other byte above 9
  std::uint64_t aboveNine = (((values & kLow7) + kEachByte * (0x80 - 10)) | values) & kTop;
  std::uint64_t notPoint = w ^ (kEachByte * '.');
  std::uint64_t nonZero = (((notPoint & kLow7) + kLow7) | notPoint) & kTop;
  return {values, aboveNine, nonZero ^ kTop};
}

// The variant for processors without a vector unit: two eight-byte words.
// Reads p[0..15] and nothing else.
inline DigitRun ScanDigitRunWords(const unsigned char* p) {
  WordMarks lo = MarkWord(LoadWord(p));
  WordMarks hi = MarkWord(LoadWord(p + 8));
  RunShape s = ShapeOfRun(~(GatherTopBits(lo.nonDigits) | GatherTopBits(hi.nonDigits) << 8),
                          GatherTopBits(lo.points) | GatherTopBits(hi.points) << 8);
  // The bytes after the point move down by one; a point not taken lies at
  // or past the run's end, where what moves does not count.
  int point = s.firstPoint;
  std::uint64_t keepA = LowBytes(point < 8 ? point : 8);
  std::uint64_t keepB = LowBytes(point > 8 ? point - 8 : 0);
  std::uint64_t a = (lo.values & keepA) | (((lo.values >> 8) | (hi.values << 56)) & ~keepA);
  std::uint64_t b = (hi.values & keepB) | ((hi.values >> 8) & ~keepB);
  int inA = s.digits < 8 ? s.digits : 8;
  int inB = s.digits - inA;
  std::uint64_t value = ValueOfDigits(a, inA) * kPowersOfTen[inB] + ValueOfDigits(b, inB);
  return {value, s.length, s.digits, s.pointAt};
}

// The eight bytes at p less '0' each (a digit byte becomes its value), and
// the top bit of each byte that is no digit. A sum that carries into the
// next byte comes only from a byte of 0x8A or more after the '0' is taken
// out: the first mark is right, and so is the second after a point ('.'
// becomes 0x1E, which carries nothing).
struct DigitWord {
  std::uint64_t values;
  std::uint64_t marks;
};
inline DigitWord ScanDigitWord(const unsigned char* p) {
  std::uint64_t values = LoadWord(p) ^ (kEachByte * '0');
  return {values, ((values + kEachByte * (0x80 - 10)) | values) & (kEachByte * 0x80)};
}

// The digits in front of a word's first mark: 8 when all are digits.
inline int LeadingDigits(std::uint64_t marks) { return std::countr_zero(marks) >> 3; }

// The digits of a run in one word, the point taken out: digit i of the run
// in byte i of values. The other fields mean what ScanDigitRun's do.
struct DigitRunWord {
  std::uint64_t values;
  int length;
  int digits;
  int pointAt;
};

// The run's part after a first run of sixteen bytes: digits 17 and on of a
// long mantissa, and its point where the first run had none. Looks at
// p[0..7] only (readable wherever the first run took all sixteen, the 0
// after the input lying beyond them) and takes at most eight bytes, with a
// point only where pointAllowed.
inline DigitRunWord ScanDigitTailWord(const unsigned char* p, bool pointAllowed) {
  DigitWord w = ScanDigitWord(p);
  int first = LeadingDigits(w.marks);
  bool point = pointAllowed && first < 8 && p[first] == '.';
  int length = point ? LeadingDigits(w.marks & (w.marks - 1)) : first;
  std::uint64_t keep = LowBytes(point ? first : 8);  // the bytes after the point move down by one
  int count = length - static_cast<int>(point);
  return {(w.values & keep) | ((w.values >> 8) & ~keep), length, count, point ? first : -1};
}

#if defined(PRUMER_DIGIT_RUN_SSE2) || defined(PRUMER_DIGIT_RUN_NEON)
#define PRUMER_DIGIT_RUN_VECTOR 1

// Sixteen zero bytes, then sixteen of all ones: the sixteen from 16 - t on
// have all ones in lanes t and above (t from 0 to 16).
alignas(32) inline constexpr unsigned char kLanesFrom[32] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

#if defined(PRUMER_DIGIT_RUN_SSE2)

// SSE2 has no byte shuffle: the point goes by a blend with the bytes one
// lane on, the digits stay at the left, and the exact division by
// 10^(16 - digits) puts them in place.
inline DigitRun ScanDigitRunVector(const unsigned char* p) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
  __m128i isPoint = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'));
  RunShape s = ShapeOfRun(static_cast<std::uint32_t>(_mm_movemask_epi8(isDigit)),
                          static_cast<std::uint32_t>(_mm_movemask_epi8(isPoint)));
  auto lanes = [](const unsigned char* table, int from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + from));
  };
  __m128i afterPoint = lanes(kLanesFrom, 16 - s.firstPoint);  // past the run's end where not taken
  __m128i digits = _mm_or_si128(_mm_andnot_si128(afterPoint, values),
                                _mm_and_si128(afterPoint, _mm_srli_si128(values, 1)));
  digits = _mm_andnot_si128(lanes(kLanesFrom, 16 - s.digits), digits);
  __m128i pairWeights = _mm_set1_epi32(1 << 16 | 10);
  __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, _mm_setzero_si128()), pairWeights),
                                  _mm_madd_epi16(_mm_unpackhi_epi8(digits, _mm_setzero_si128()), pairWeights));
  __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(1 << 16 | 100));
  fours = _mm_packs_epi32(fours, fours);  // below 10^4: no saturation
  __m128i eights = _mm_madd_epi16(fours, _mm_set1_epi32(1 << 16 | 10000));
#if defined(__x86_64__)
  auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
  std::uint64_t value = (both & 0xFFFFFFFF) * 100000000 + (both >> 32);
#else
  auto first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
  auto second = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
  std::uint64_t value = std::uint64_t{first} * 100000000 + second;
#endif
  value = DivideByPowerOfTen(value, 16 - s.digits);
  return {value, s.length, s.digits, s.pointAt};
}

#else  // NEON

// Sixteen bytes that a shuffle reads as "zero", then 0 to 15: the sixteen
// from n on move bytes 0..n-1 to the top n lanes and zero the rest.
alignas(32) inline constexpr unsigned char kAlignRight[32] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15};

// The lane from which a shuffle that aligns the digits right must read one
// byte further on, past the point; 16 (none) when no point was taken, the
// first point then lying at or past the run's end.
inline int LaneAfterPoint(const RunShape& s) {
  int lane = s.firstPoint + 16 - s.digits;
  return lane < 16 ? lane : 16;
}

inline DigitRun ScanDigitRunVector(const unsigned char* p) {
  uint8x16_t bytes = vld1q_u8(p);
  uint8x16_t values = vsubq_u8(bytes, vdupq_n_u8('0'));
  // No byte mask to a register here: each lane keeps its own bit of a
  // byte, and each half adds up to eight of them.
  auto bits = [](uint8x16_t mask) {
    static constexpr std::uint8_t kLaneBits[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    uint8x16_t own = vandq_u8(mask, vld1q_u8(kLaneBits));
    return static_cast<std::uint32_t>(vaddv_u8(vget_low_u8(own))) |
           static_cast<std::uint32_t>(vaddv_u8(vget_high_u8(own))) << 8;
  };
  RunShape s = ShapeOfRun(bits(vcltq_u8(values, vdupq_n_u8(10))), bits(vceqq_u8(bytes, vdupq_n_u8('.'))));
  uint8x16_t order = vsubq_u8(vld1q_u8(kAlignRight + s.digits), vld1q_u8(kLanesFrom + 16 - LaneAfterPoint(s)));
  uint8x16_t digits = vqtbl1q_u8(values, order);
  static constexpr std::uint8_t kPairWeights[16] = {10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1};
  static constexpr std::uint16_t kFourWeights[8] = {100, 1, 100, 1, 100, 1, 100, 1};
  static constexpr std::uint32_t kEightWeights[4] = {10000, 1, 10000, 1};
  uint16x8_t pairs = vpaddlq_u8(vmulq_u8(digits, vld1q_u8(kPairWeights)));
  uint32x4_t fours = vpaddlq_u16(vmulq_u16(pairs, vld1q_u16(kFourWeights)));
  uint64x2_t eights = vpaddlq_u32(vmulq_u32(fours, vld1q_u32(kEightWeights)));
  std::uint64_t value = vgetq_lane_u64(eights, 0) * 100000000 + vgetq_lane_u64(eights, 1);
  return {value, s.length, s.digits, s.pointAt};
}

#endif
#endif  // a vector variant

// Looks at p[0..15] (all readable, up to the 0 after the input and the 15
// bytes after it) and takes the longest prefix of digits and at most one
// point. The vector variant where the target has one, else the words.
inline DigitRun ScanDigitRun(const unsigned char* p) {
#if defined(PRUMER_DIGIT_RUN_VECTOR)
  return ScanDigitRunVector(p);
#else
  return ScanDigitRunWords(p);
#endif
}

}  // namespace digit_run

// The helpers keep to their own namespace, beside the grammar's word scans.
using digit_run::ScanDigitRun;
using digit_run::ScanDigitRunWords;
using digit_run::DigitRunWord;
using digit_run::DigitWord;
using digit_run::LeadingDigits;
using digit_run::ScanDigitTailWord;
using digit_run::ScanDigitWord;
using digit_run::ValueOfDigits;
using digit_run::ValueOfFewDigits;
#if defined(PRUMER_DIGIT_RUN_VECTOR)
using digit_run::ScanDigitRunVector;
#endif

}  // namespace prumer::detail
