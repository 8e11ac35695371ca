// The gas table reader over any bytes: every row it gives has units of at least 1 and a name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/sites/wiki_gas_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& row : brelvix::domain::parse_wiki_table(text)) {
    if (row.units < 1 || row.gas.empty()) __builtin_trap();
  }
  return 0;
}
