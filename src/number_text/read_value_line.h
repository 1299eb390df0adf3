// Reading one value line: its first number rounded to a double, and the
// rest of the line discarded.
#pragma once

#include <bit>
#include <cstdint>

#include "number_text/number_grammar.h"
#include "number_text/number_value.h"
#include "number_text/read_real.h"
#include "number_text/word_scans.h"
#include "console/text_stream.h"
#include "failure/store_double.h"

namespace prumer {

// A value line's number, and what kind of value it is. For the usual line
// the kind is known from its digits before the arithmetic is done, so that
// a choice by it need not wait for that.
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

// A value's kind, where only the value tells it: the sign bit clear and
// the rest below 2^969's.
inline ValueLine::Kind KindOf(double value) {
  return std::bit_cast<std::uint64_t>(value) < std::bit_cast<std::uint64_t>(0x1p969) ? ValueLine::Kind::Small
                                                                                     : ValueLine::Kind::Other;
}

// The usual line: a number at the stream's place with its LF right after
// it, whose value the value stage stores without a check (StoreValueOf).
// Takes both, as ReadReal, its store and DiscardLine would, without a
// change to the I/O result code; false leaves the stream as those would
// find it. A line that runs past the bytes handed out, with more in hand,
// gets the next pieces handed out: every byte up to there belongs to the
// number, so ReadReal or DiscardLine would ask for them too, and where they
// are in hand nothing can fail. The parse stands meanwhile: it ends before
// the 0 kept after the bytes in hand, and those stay where they are.
// A number without a minus sign is Small: it is +0 or more, and the value
// stage stores none of 10^128 or more. One with it is Other.
[[gnu::always_inline]] inline bool TakeUsualLine(TextStream& s, ValueLine& line) {
  if (s.state != TextStream::State::Input) [[unlikely]]
    return false;
  const unsigned char* p = s.data + s.pos;
  // The 0 kept after the bytes in hand is no LF: an LF found is one of them.
  NumberParts parts = ParseNumber(p);
  if (*parts.stop != '\n') return false;
  if (parts.usual) [[likely]] {
    // Ok, not negative, at most 13 bytes long, and stored with no check: a
    // path of its own, where none of that is asked again.
    StoreValueOf(parts, line.value);
    line.kind = ValueLine::Kind::Small;
  } else {
    if (!parts.ok || parts.stop - p > kMaxTokenLength || !StoreValueOf(parts, line.value)) return false;
    line.kind = parts.negative ? ValueLine::Kind::Other : ValueLine::Kind::Small;
  }
  while (parts.stop >= s.data + s.handedOut) [[unlikely]] {
    if (!Advance(s)) return false;
  }
  s.pos = static_cast<std::int32_t>(parts.stop + 1 - s.data);
  return true;
}

// Every other line, out of the usual line's way: ReadReal, the checked
// store, DiscardLine. Its answer comes back in registers.
template <class StorePlace>
[[gnu::noinline]] ValueLine ReadValueLineInGeneral(TextStream& s) {
  bool found;
  double stored = StoreDouble<StorePlace>(ReadReal(s, found));
  DiscardLine(s);
  if (!found) return {stored, ValueLine::Kind::None};
  return {stored, IoResult() == 0 ? KindOf(stored) : ValueLine::Kind::Other};
}

}  // namespace detail

// ReadReal, its value stored into a double (an overflow raised at the place
// StorePlace names), then DiscardLine; the usual line in one step.
template <class StorePlace>
[[gnu::always_inline]] inline ValueLine ReadValueLine(TextStream& s) {
  ValueLine line;
  if (detail::TakeUsualLine(s, line)) [[likely]]
    return line;
  return detail::ReadValueLineInGeneral<StorePlace>(s);
}

}  // namespace prumer
