// What the program and the exact reference are compared on, and how a
// disagreement is shown: the token, both sides' bits, and the run's seed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "numeric/extended.h"
#include "reference/reference.h"

namespace prumer::testing {

inline reference::Ext80 ToReference(Extended e) { return {e.signExp, e.sig}; }

inline std::uint64_t BitsOf(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

inline std::string Hex(reference::Ext80 e) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", e.signExp, static_cast<unsigned long long>(e.sig));
  return text;
}

inline std::string HexBits(std::uint64_t bits) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(bits));
  return text;
}

// What the dialogue's sum of two stored doubles must be: both widened,
// added in extended, stored back into a double.
inline reference::StoredDouble WantSum(std::uint64_t a, std::uint64_t b) {
  return reference::StoreDouble(reference::Add(reference::FromDoubleBits(a), reference::FromDoubleBits(b)).value);
}

// The token in quotes, its unprintable bytes as \xNN.
inline std::string Quoted(std::string_view token) {
  std::string s = "\"";
  for (char ch : token) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 33 && c < 127 && c != '\\' && c != '"') {
      s += ch;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    }
  }
  return s + "\"";
}

// One converted token against the reference: whether it is a number, the
// overflow decision, the extended bits and what its store to double gives.
// Empty when they agree; otherwise what differs, with both sides.
inline std::string Disagreement(std::string_view token, bool isNumber, bool overflow, Extended value) {
  reference::TokenValue want = reference::ValueOfToken(token.substr(0, 64));
  auto differ = [&](const char* what) {
    return Quoted(token) + ": " + what + " differs. program: number " + std::to_string(isNumber) +
           ", overflow " + std::to_string(overflow) + ", " + Hex(ToReference(value)) + "; reference: number " +
           std::to_string(want.isNumber) + ", overflow " + std::to_string(want.overflow) + ", " +
           Hex(want.value);
  };
  if (isNumber != want.isNumber) return differ("the grammar's decision");
  if (overflow != want.overflow) return differ("the overflow decision");
  if (overflow) return {};
  if (!(ToReference(value) == want.value)) return differ("the extended value");
  DoubleStore stored = ToDouble(value);
  reference::StoredDouble wantStored = reference::StoreDouble(want.value);
  if (stored.overflow != wantStored.overflow) return differ("the store's overflow decision");
  if (!stored.overflow && BitsOf(stored.value) != wantStored.bits) return differ("the stored double");
  return {};
}

}  // namespace prumer::testing
