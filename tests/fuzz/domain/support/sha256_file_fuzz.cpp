// A release's .sha256 file is downloaded text of any content.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/support/release_feed.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto hash = brelvix::domain::find_sha256_hex(text)) {
    if (hash->size() != 64 || hash->find_first_not_of("0123456789abcdef") != std::string::npos) __builtin_trap();
  }
  return 0;
}
