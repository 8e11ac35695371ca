/*
 * Folds the input eight bytes at a time into four 64-bit words seeded from the key, then mixes on
 * without input and xors the words into one. Even empty input absorbs one word, the one carrying
 * the length.
 */
#include "core/esi/siphash.hpp"

#include <bit>

namespace brelvix::core {
namespace {

struct SipState {
  uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  void absorb(uint64_t word, int rounds) {
    v3 ^= word;
    for (int i = 0; i < rounds; ++i) round();
    v0 ^= word;
  }
};

// Takes at most 8 bytes, the first one lowest: "ab" gives 0x6261, an empty view 0.
uint64_t load_le(std::string_view bytes) {
  uint64_t word = 0;
  for (size_t i = 0; i < bytes.size(); ++i) word |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return word;
}

}  // namespace

uint64_t siphash(std::string_view bytes, uint64_t k0, uint64_t k1, int compression_rounds, int finalization_rounds) {
  SipState state{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
                 k1 ^ 0x7465646279746573ULL};
  size_t whole = bytes.size() - bytes.size() % 8;
  for (size_t at = 0; at < whole; at += 8) state.absorb(load_le(bytes.substr(at, 8)), compression_rounds);
  // The tail has at most 7 bytes, which leaves the top byte for the length's low 8 bits: 10 input
  // bytes give 0x0a on top and the last two bytes at the bottom.
  uint64_t last = (uint64_t{bytes.size()} << 56) | load_le(bytes.substr(whole));
  state.absorb(last, compression_rounds);
  state.v2 ^= 0xff;
  for (int i = 0; i < finalization_rounds; ++i) state.round();
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

}  // namespace brelvix::core
