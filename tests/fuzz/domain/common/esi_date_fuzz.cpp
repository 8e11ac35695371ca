// Dates come from ESI and zKillboard JSON as free text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/esi_date.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)brelvix::domain::parse_esi_date(text);
  (void)brelvix::domain::parse_esi_datetime(text);
  return 0;
}
