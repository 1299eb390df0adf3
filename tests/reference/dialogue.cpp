// The averaging dialogue over one whole standard input that goes to a file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reference/exact_value.h"
#include "reference/reference.h"

namespace prumer::reference {
namespace {

constexpr char kEndOfInputByte = 26;
constexpr std::size_t kLongestToken = 64;
constexpr std::string_view kPromptLine = "Zadej hodnoty _ ukonci zapornym.\r\n";

// Standard input: the bytes up to the first byte 26, which is never
// consumed, or to the end of the data.
class Input {
 public:
  explicit Input(std::string_view data) : data_(data.substr(0, data.find(kEndOfInputByte))) {}

  // A byte, or nothing at the end of input.
  std::optional<unsigned char> Read() {
    if (position_ == data_.size()) return std::nullopt;
    return static_cast<unsigned char>(data_[position_++]);
  }
  void PutBack() { --position_; }

  void DiscardRestOfLine() {
    while (const auto c = Read())
      if (*c == '\n') return;
  }

 private:
  std::string_view data_;
  std::size_t position_ = 0;
};

bool IsSkipped(unsigned char c) { return c <= 32; }

// The token of the next value: bytes of code 0 to 32 are skipped first; none
// when the input ends before anything else.
std::optional<std::string> NextToken(Input& in) {
  std::optional<unsigned char> c;
  do {
    c = in.Read();
    if (!c) return std::nullopt;
  } while (IsSkipped(*c));
  in.PutBack();

  std::string token;
  while (token.size() < kLongestToken) {
    c = in.Read();
    if (!c) break;
    if (IsSkipped(*c)) {
      in.PutBack();
      break;
    }
    token += static_cast<char>(*c);
  }
  return token;
}

bool IsLessThanZero(std::uint64_t doubleBits) {
  const bool negative = (doubleBits >> 63) != 0;
  const bool zero = (doubleBits << 1) == 0;
  return negative && !zero;
}

Dialogue EndWithOverflow(Dialogue d, Dialogue::OverflowPlace place) {
  d.ending = Dialogue::Ending::Overflow;
  d.place = place;
  d.exitCode = 1;
  return d;
}

}  // namespace

Dialogue RunDialogue(std::string_view stdinBytes) {
  Dialogue d;
  d.out = kPromptLine;
  Input in(stdinBytes);
  std::uint64_t sum = 0;  // +0.0

  for (;;) {
    const std::optional<std::string> token = NextToken(in);
    TokenValue read;  // +0 when the input ended before any token
    if (token) {
      read = ValueOfToken(*token);
      if (read.overflow) return EndWithOverflow(d, Dialogue::OverflowPlace::InRead);
    }
    const StoredDouble x = StoreDouble(read.value);
    if (x.overflow) return EndWithOverflow(d, Dialogue::OverflowPlace::StoreOfValue);
    in.DiscardRestOfLine();
    if (token && !read.isNumber) {
      d.ending = Dialogue::Ending::InvalidInput;
      d.exitCode = 1;
      return d;
    }
    // This program's own way out at the end of input: the collection ends
    // as for a negative value, and the +0 of the empty read is not counted.
    if (!token) break;
    if (IsLessThanZero(x.bits)) break;
    const StoredDouble newSum = StoreDouble(Add(FromDoubleBits(sum), FromDoubleBits(x.bits)).value);
    if (newSum.overflow) return EndWithOverflow(d, Dialogue::OverflowPlace::StoreOfSum);
    sum = newSum.bits;
    ++d.count;
  }

  if (d.count != 0)
    d.meanBits = StoreDouble(Div(FromDoubleBits(sum), FromUint64(static_cast<std::uint64_t>(d.count))).value).bits;
  d.out += "Prumer je:";
  d.out += ExponentText(FromDoubleBits(d.meanBits), 23);
  d.out += "Poc hodnot:";
  d.out += std::to_string(d.count);
  d.out += "\r\n";
  return d;
}

}  // namespace prumer::reference
