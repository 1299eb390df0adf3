// The layout of standard input's storage, the one fact every layer that
// reads it relies on:
//   [carry: kMaxTokenLength][block: kInputBlock][0][kScanReadAhead readable]
// Unread bytes (fewer than a token's length) move into the carry when a
// new block follows them, so a token cut by a block's end lies whole. The
// bytes in hand end in a 0, and a 16-byte load that starts at any byte up to
// and including it stays inside the storage. Plain reads, and the steps the
// read-ahead hands out, are pieces of kInputPiece bytes.
#pragma once

#include <cstdint>

namespace prumer {

// The longest token: a stream never takes more bytes into one.
constexpr int kMaxTokenLength = 64;
constexpr std::int32_t kInputCarry = kMaxTokenLength;
constexpr std::int32_t kInputBlock = 65536;
constexpr std::int32_t kInputPiece = 128;
// Bytes readable past the 0 that ends the bytes in hand.
constexpr int kScanReadAhead = 15;
constexpr std::int32_t kInputStorage = kInputCarry + kInputBlock + 1 + kScanReadAhead;

static_assert(kInputBlock % kInputPiece == 0, "a block is whole pieces");
static_assert(kInputCarry < kInputPiece, "what is carried fits in front of one piece");
static_assert(kInputStorage - (kInputCarry + kInputBlock) >= 16,
              "a 16-byte load from the 0 after a full block stays inside");

}  // namespace prumer
