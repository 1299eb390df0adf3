// Reading one value line: its first number rounded to a double, and the
// rest of the line discarded.
#pragma once

#include <cstdint>

#include "number_text/number_grammar.h"
#include "number_text/number_value.h"
#include "number_text/read_real.h"
#include "number_text/word_scans.h"
#include "console/text_stream.h"
#include "failure/store_double.h"

namespace prumer {

namespace detail {

// The usual line: a number at the stream's place with its LF right after
// it, whose value the value stage stores without a check (StoreValueOf).
// Takes both, as ReadReal, its store and DiscardLine would, without a
// change to the I/O result code; false leaves the stream as those would
// find it. A line that runs past the bytes handed out, with more in hand,
// gets the next pieces handed out: every byte up to there belongs to the
// number, so ReadReal or DiscardLine would ask for them too, and where they
// are in hand nothing can fail. The parse stands meanwhile: it ends before
// the 0 kept after the bytes in hand, and those stay where they are.
[[gnu::always_inline]] inline bool TakeUsualLine(TextStream& s, double& stored) {
  if (s.state != TextStream::State::Input) [[unlikely]]
    return false;
  const unsigned char* p = s.data + s.pos;
  // The 0 kept after the bytes in hand is no LF: an LF found is one of them.
  NumberParts parts = ParseNumber(p);
  if (!parts.ok || *parts.stop != '\n' || parts.stop - p > kMaxTokenLength) return false;
  while (parts.stop >= s.data + s.handedOut) [[unlikely]] {
    if (!Advance(s)) return false;
  }
  if (!StoreValueOf(parts, stored)) return false;
  s.pos = static_cast<std::int32_t>(parts.stop + 1 - s.data);
  return true;
}

struct ValueLineRead {
  double value;
  bool found;
};

// Every other line, out of the usual line's way: ReadReal, the checked
// store, DiscardLine. Its answer comes back in registers, so that the
// caller's flag needs no place in memory.
template <class StorePlace>
[[gnu::noinline]] ValueLineRead ReadValueLineInGeneral(TextStream& s) {
  bool found;
  double stored = StoreDouble<StorePlace>(ReadReal(s, found));
  DiscardLine(s);
  return {stored, found};
}

}  // namespace detail

// ReadReal, its value stored into a double (an overflow raised at the place
// StorePlace names), then DiscardLine; the usual line in one step. found is
// false when the input ends before any number.
template <class StorePlace>
[[gnu::always_inline]] inline double ReadValueLine(TextStream& s, bool& found) {
  double stored;
  if (detail::TakeUsualLine(s, stored)) [[likely]] {
    found = true;
    return stored;
  }
  detail::ValueLineRead line = detail::ReadValueLineInGeneral<StorePlace>(s);
  found = line.found;
  return line.value;
}

}  // namespace prumer
