#include "console/read_real.h"

#include "console/code_site.h"
#include "console/console_hooks.h"
#include "console/io_result.h"
#include "console/number_syntax.h"
#include "console/text_to_real.h"

namespace prumer {

namespace {

// Its return address places the fault inside ReadReal.
[[noreturn]] PRUMER_CODE_SITE void RaiseReadOverflow() { RaiseError(kErrorOverflow, PRUMER_RETURN_ADDRESS()); }

Extended Convert(std::string_view token) {
  TextToRealResult r = TextToReal(token);
  if (!r.ok) {
    SetIoResult(kInvalidNumericInput);
    return r.value;
  }
  if (r.overflow) RaiseReadOverflow();
  return r.value;
}

// Every token the fast path of ReadReal leaves: one that is not a plain
// number, one that reaches past the buffer, and the end of input.
__attribute__((noinline)) Extended ReadRealSlow(TextStream& s, bool& foundToken) {
  if (s.state == TextStream::State::Input) {
    // A token wholly in the buffer is still taken where it lies.
    const unsigned char* start = s.buffer + s.pos;
    const unsigned char* end = s.buffer + s.end;
    while (start < end && *start <= ' ' && *start != kEndOfInputByte) ++start;
    const unsigned char* p = start;
    const unsigned char* limit = end - start > kMaxTokenLength ? start + kMaxTokenLength : end;
    while (p < limit && *p > ' ') ++p;
    s.pos = static_cast<std::int32_t>((p < end || p - start == kMaxTokenLength ? p : start) - s.buffer);
    if (p > start && (p < end || p - start == kMaxTokenLength)) {
      foundToken = true;
      return Convert(std::string_view(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start)));
    }
  }

  // Byte by byte, across refills.
  foundToken = false;
  int c;
  do {
    c = ReadChar(s);
    if (c == kEndOfInput) return {0, 0};
  } while (c <= ' ');

  char token[kMaxTokenLength];
  int length = 0;
  token[length++] = static_cast<char>(c);
  // The token stops at a control character or blank (left in the stream), at
  // the end of input, or at 64 bytes without reading a 65th.
  while (length < kMaxTokenLength) {
    c = ReadChar(s);
    if (c == kEndOfInput) break;
    if (c <= ' ') {
      PutBack(s);
      break;
    }
    token[length++] = static_cast<char>(c);
  }
  foundToken = true;
  return Convert(std::string_view(token, static_cast<std::size_t>(length)));
}

}  // namespace

Extended ReadReal(TextStream& s, bool& foundToken) {
  // The usual token: a number already in the buffer with the blank or line
  // end after it. It is converted where it lies, as it is read, by the same
  // grammar as TextToReal. The scans need no bounds tests: the byte at the
  // end of the buffered input is a 0, which ends any number.
  if (s.state == TextStream::State::Input) {
    const unsigned char* p = s.buffer + s.pos;
    const unsigned char* end = s.buffer + s.end;
    while (p < end && *p <= ' ' && *p != kEndOfInputByte) ++p;
    const unsigned char* start = p;
    bool negative = *p == '-';
    p += negative || *p == '+';
    const unsigned char* digits = p;
    std::uint64_t m = 0;
    unsigned d;
    while ((d = static_cast<unsigned>(*p - '0')) < 10) {
      m = m * 10 + d;
      ++p;
    }
    const unsigned char* integerEnd = p;
    const unsigned char* fraction = p;
    bool point = *p == '.';
    if (point) {
      fraction = ++p;
      while ((d = static_cast<unsigned>(*p - '0')) < 10) {
        m = m * 10 + d;
        ++p;
      }
    }
    const unsigned char* fractionEnd = p;
    bool ok = point || integerEnd != digits;  // a sign alone, or an exponent alone, go the general route
    int exponent = 0;
    if ((*p | 0x20) == 'e') {
      const unsigned char* q = p + 1;
      bool exponentNegative = *q == '-';
      q += exponentNegative || *q == '+';
      ok = ok && static_cast<unsigned>(*q - '0') < 10;  // an exponent letter needs a digit
      while ((d = static_cast<unsigned>(*q - '0')) < 10) {
        if (exponent < detail::kExponentSaturation) exponent = exponent * 10 + static_cast<int>(d);
        ++q;
      }
      if (exponentNegative) exponent = -exponent;
      p = q;
    }
    if (ok && p < end && *p <= ' ' && p - start <= kMaxTokenLength) {
      s.pos = static_cast<std::int32_t>(p - s.buffer);
      foundToken = true;
      auto fractionDigits = static_cast<int>(fractionEnd - fraction);
      Extended mantissa = (integerEnd - digits) + fractionDigits <= 19
                              ? FromUint64(m)
                              : detail::AccumulateLongMantissa(digits, integerEnd, fraction, fractionEnd);
      detail::NumberValue v = detail::ValueOf({p, true, negative, mantissa, exponent - fractionDigits});
      if (v.overflow) RaiseReadOverflow();
      return v.value;
    }
  }
  return ReadRealSlow(s, foundToken);
}

}  // namespace prumer
