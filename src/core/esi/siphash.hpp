// SipHash with a 128-bit key, the keyed hash behind the cache keys of clients whose token is
// not a pilot's JWT: the token's hash names the entry without keeping the token in memory.
#pragma once

#include <cstdint>
#include <string_view>

namespace brelvix::core {

// SipHash-c-d of `bytes`; SipHash-1-3 by default.
uint64_t siphash(std::string_view bytes, uint64_t k0, uint64_t k1, int compression_rounds = 1,
                 int finalization_rounds = 3);

}  // namespace brelvix::core
