// Reading one value line: its first number rounded to a double, and the
// rest of the line discarded, as ReadReal, the store and DiscardLine would
// do one after another, with each token parsed once.
#pragma once

#include <bit>
#include <cstdint>

#include "console/io_result.h"
#include "console/text_input.h"
#include "failure/store_double.h"
#include "number_text/number_grammar.h"
#include "number_text/number_value.h"
#include "number_text/read_real.h"
#include "number_text/text_to_real.h"

namespace prumer {

// A value line's number, and what kind of value it is. For a number in
// the range that needs no check the kind is known from its sign before
// the arithmetic is done, so that a choice by it need not wait for that.
struct ValueLine {
  enum class Kind : std::uint8_t {
    Small,  // from +0 to below 2^969, under half the largest double's last
            // place, read with no failure: the I/O result code is as it was
    Other,  // -0, negative, 2^969 and above, or read with a failure
    None,   // the input ended before any number; value is +0
  };
  double value;
  Kind kind;
};

namespace detail {

// A stored value's kind, where only the value and the I/O result code can
// tell it: no failure, the sign bit clear and the rest below 2^969's.
inline ValueLine::Kind StoredValueKind(double value) {
  bool small = std::bit_cast<std::uint64_t>(value) < std::bit_cast<std::uint64_t>(0x1p969);
  return small && IoResult() == 0 ? ValueLine::Kind::Small : ValueLine::Kind::Other;
}

// The rest of a line discarded once the caller has stored its number,
// and the kind of what was stored.
[[gnu::noinline]] inline ValueLine DiscardRest(InputStream& s, double stored) {
  DiscardLine(s);
  return {stored, StoredValueKind(stored)};
}

// Whatever the first step cannot finish in the bytes in hand: the stream
// not yet open, blanks or a token that run past them, a token of 64 bytes
// or more. ReadReal reads it.
template <class StorePlace>
[[gnu::noinline]] ValueLine ReadValueLineInGeneral(InputStream& s) {
  bool found;
  ValueLine line = DiscardRest(s, StoreDouble<StorePlace>(ReadReal(s, found)));
  if (!found) line.kind = ValueLine::Kind::None;
  return line;
}

// A token that lies whole in the bytes in hand, whose value needs a check:
// one that is not a number, or one whose scale reaches 10^64. Its parts
// come one by one: a whole NumberParts handed here would be kept in memory
// on the usual line too.
template <class StorePlace>
[[gnu::noinline]] ValueLine TakeTokenInGeneral(InputStream& s, const unsigned char* stop, bool number, bool negative,
                                              std::uint64_t leading, const unsigned char* rest,
                                              const unsigned char* restEnd, std::int32_t exponent) {
  auto at = static_cast<std::int32_t>(stop - s.Data());
  // A read of the token reads the byte after it, and a fault comes before
  // any byte of the rest of the line.
  if (!s.HandOutThrough(at)) [[unlikely]]
    return ReadValueLineInGeneral<StorePlace>(s);
  s.pos = at;
  NumberParts parts{stop, number, negative, leading, rest, restEnd, exponent, false};
  return DiscardRest(s, StoreDouble<StorePlace>(TakeConverted(PartsToReal(parts, true))));
}

// A line whose number is not the usual one with an LF or CR LF right
// after it, where it lies: its checks, then the value by the fused store,
// by the checked path, or by ReadReal.
template <class StorePlace>
[[gnu::always_inline]] inline ValueLine ReadOtherLine(InputStream& s, const unsigned char* p, const NumberParts& parts,
                                                      const unsigned char* lf, bool ends) {
  // A token of 64 bytes or more is cut there, where the pass went on. (One
  // that runs to the 0 after the bytes in hand, which may stand before
  // more of it, never gets that 0 handed out: each way hands out through
  // the byte after the token before it takes the token, and only bytes in
  // hand can be.)
  const unsigned char* stop = parts.stop;
  if (stop - p >= kMaxTokenLength) [[unlikely]]
    return ReadValueLineInGeneral<StorePlace>(s);
  bool number = parts.ok & (*stop <= ' ');
  if (!(number & InRange(parts))) [[unlikely]]
    return TakeTokenInGeneral<StorePlace>(s, stop, number, parts.negative, parts.leading, parts.rest, parts.restEnd,
                                          parts.exponent);
  const unsigned char* last = ends ? lf : stop;
  if (!s.HandOutThrough(static_cast<std::int32_t>(last - s.Data()))) [[unlikely]]
    return ReadValueLineInGeneral<StorePlace>(s);
  s.pos = static_cast<std::int32_t>(last + ends - s.Data());
  double value = StoreInRange(parts);
  if (!ends) [[unlikely]]
    return DiscardRest(s, value);
  // Below 10^128 when not negative: Small, and no I/O has happened.
  return {value, parts.negative ? ValueLine::Kind::Other : ValueLine::Kind::Small};
}

}  // namespace detail

// One value line. The first step takes the line where it lies, in the
// bytes in hand: the blanks, one grammar pass over the token, the value by
// one of three endings (a number of the usual form in one step, one within
// 10^+-64 in the fused store, any other by the checked path), then the
// line's end: an LF or CR LF right after the token, else the line's
// discard. The general read takes whatever that cannot finish.
template <class StorePlace>
[[gnu::always_inline]] inline ValueLine ReadValueLine(InputStream& s) {
  const unsigned char* data = s.Data();
  const unsigned char* p = data + s.pos;
  while (*p <= ' ') [[unlikely]] {
    // The 0 after the bytes in hand lies at or past their handed-out end,
    // and so does the 0 of a stream not yet open (input_stream.h).
    if (p >= data + s.HandedOut() || *p == kEndOfInputByte) return detail::ReadValueLineInGeneral<StorePlace>(s);
    ++p;
  }
  // The 0 after the bytes in hand bounds the pass.
  detail::NumberParts parts = detail::ParseNumber(p);
  // The LF that ends the line, right after the token or after a CR there.
  // Found, it is one of the input's bytes (the 0 after them is none), and
  // so is the byte that ended the token.
  const unsigned char* lf = parts.stop + (*parts.stop == '\r');
  bool ends = *lf == '\n';
  if (ends & parts.usual) [[likely]] {
    // A number, at most 14 bytes long, within 10^+-32 and not negative:
    // Small, with nothing to ask.
    auto at = static_cast<std::int32_t>(lf - data);
    if (!s.HandOutThrough(at)) [[unlikely]]
      return detail::ReadValueLineInGeneral<StorePlace>(s);
    s.pos = at + 1;
    return {detail::StoreUsual(parts), ValueLine::Kind::Small};
  }
  return detail::ReadOtherLine<StorePlace>(s, p, parts, lf, ends);
}

}  // namespace prumer
