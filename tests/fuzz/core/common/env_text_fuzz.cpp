// The `.env` reader takes whatever text a player or an editor left in the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto map = brelvix::core::parse_env_text(text);
  for (const auto& [key, value] : map) {
    if (!key.starts_with("EVE_")) __builtin_trap();
  }
  return 0;
}
