/*
 * Computes a SHA-256 digest and writes it in base64, apart from the build's own digests, so that
 * tests can compare the two. Sha256Base64 is the entry for tests: Digest pads the bytes and mixes
 * them block by block into eight words of state, and Base64 encodes the 32 bytes that result.
 * Nothing is kept between calls.
 */
#pragma once
// Test support: the SHA-256 digest of bytes in base64, as a
// Content-Security-Policy names a script or style sheet by. Small and slow;
// for tests only.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sha256_test {

inline std::array<uint8_t, 32> Digest(std::string_view bytes) {
  static constexpr uint32_t kRound[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
      0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
      0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
      0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
      0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
      0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
      0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
      0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
      0xc67178f2};
  uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::string message(bytes);
  // Taken before the padding, because the length to append is that of the input alone, in bits.
  const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
  // Padding fills whole blocks of 64 bytes and leaves 8 for the length. "abc" gets the marker byte
  // and 52 zeros to reach 56, then the length makes 64; an input of 56 bytes needs a second block.
  message += '\x80';
  while (message.size() % 64 != 56) message += '\0';
  for (int shift = 56; shift >= 0; shift -= 8) message += static_cast<char>(bits >> shift);
  auto rotate = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
  for (std::size_t block = 0; block < message.size(); block += 64) {
    uint32_t w[64];
    // Words are read with the high byte first. The cast to uint8_t keeps a byte of 0x80 or more
    // from being sign-extended over the bits already read.
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int j = 0; j < 4; ++j)
        w[i] = (w[i] << 8) | static_cast<uint8_t>(message[block + 4 * i + j]);
    }
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t v[8];
    for (int i = 0; i < 8; ++i) v[i] = state[i];
    for (int i = 0; i < 64; ++i) {
      const uint32_t s1 = rotate(v[4], 6) ^ rotate(v[4], 11) ^ rotate(v[4], 25);
      const uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
      const uint32_t t1 = v[7] + s1 + choice + kRound[i] + w[i];
      const uint32_t s0 = rotate(v[0], 2) ^ rotate(v[0], 13) ^ rotate(v[0], 22);
      const uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
      // The words move up by one after t1, s0 and majority have been computed from the old values.
      // v[4] then holds the old v[3], to which t1 is added.
      for (int j = 7; j > 0; --j) v[j] = v[j - 1];
      v[4] += t1;
      v[0] = t1 + s0 + majority;
    }
    // Sums wrap at 32 bits, as the algorithm requires, which unsigned arithmetic guarantees.
    for (int i = 0; i < 8; ++i) state[i] += v[i];
  }
  std::array<uint8_t, 32> digest{};
  // Each word gives four bytes, high byte first: byte 5 is state[1] shifted right by 16.
  for (int i = 0; i < 32; ++i) digest[i] = static_cast<uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

inline std::string Base64(const uint8_t* bytes, std::size_t size) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < size; i += 3) {
    uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
    if (i + 1 < size) group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < size) group |= bytes[i + 2];
    // A group of n bytes gives n + 1 digits and is filled up with "=". A digest of 32 bytes makes
    // 11 groups, the last with 2 bytes, so 43 digits and one "=".
    const std::size_t taken = std::min<std::size_t>(3, size - i);
    for (std::size_t j = 0; j < 4; ++j)
      out += j <= taken ? kAlphabet[(group >> (18 - 6 * j)) & 63] : '=';
  }
  return out;
}

// The base64 of the digest: what "sha256-..." names.
inline std::string Sha256Base64(std::string_view bytes) {
  const std::array<uint8_t, 32> digest = Digest(bytes);
  return Base64(digest.data(), digest.size());
}

}  // namespace sha256_test
