// The modifier lists stored with each dogma effect.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/fitting/dogma_modifiers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)brelvix::domain::parse_modifiers(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
