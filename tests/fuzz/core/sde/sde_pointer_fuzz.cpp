// The SDE pointer file reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/sde/sde_download.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)brelvix::core::parse_sde_pointer(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
